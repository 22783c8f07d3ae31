#pragma once
// Delivers page messages from workers to the UI thread through Qt's event loop.
#include <QObject>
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
};

} // namespace corvane
