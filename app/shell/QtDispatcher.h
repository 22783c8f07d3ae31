#pragma once
// Delivers page messages from workers to the UI thread through Qt's event loop.
#include <QObject>
#include <deque>
#include <functional>
#include <mutex>
#include "platform/PageMessages.h"

namespace corvane {

class QtDispatcher final : public QObject, public UiThreadDispatcher {
    Q_OBJECT
public:
    // Installs itself as the process's dispatcher; must be created on the UI thread.
    QtDispatcher();
    ~QtDispatcher() override;

    bool OnUiThread() const override;
    void RunAndWait(const std::function<void()>& fn) override;
    void Post(std::function<void()> fn) override;

private:
    // Runs what workers queued. The work itself travels through our own
    // queue, not inside Qt's event: the hand-over is then one that
    // ThreadSanitizer can see.
    Q_INVOKABLE void Drain();

    std::mutex m_mutex;
    std::deque<std::function<void()>> m_queue;
};

} // namespace corvane
