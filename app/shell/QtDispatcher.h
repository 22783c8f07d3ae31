#pragma once
// Delivers page messages from workers to the UI thread through Qt's event loop.
#include <QObject>
#include "platform/QueuedDispatcher.h"

namespace corvane {

class QtDispatcher final : public QObject, public QueuedDispatcher {
    Q_OBJECT
public:
    // Installs itself as the process's dispatcher; must be created on the UI thread.
    QtDispatcher();
    ~QtDispatcher() override;

    bool OnUiThread() const override;

private:
    // The work itself travels through our own queue, not inside Qt's event:
    // the hand-over is then one that ThreadSanitizer can see.
    void Wake() override;
    Q_INVOKABLE void Drain();
};

} // namespace corvane
