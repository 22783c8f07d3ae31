#include "QtDispatcher.h"

#include <QThread>

namespace corvane {

QtDispatcher::QtDispatcher() { SetUiThreadDispatcher(this); }

QtDispatcher::~QtDispatcher() { SetUiThreadDispatcher(nullptr); }

bool QtDispatcher::OnUiThread() const { return QThread::currentThread() == thread(); }

void QtDispatcher::RunAndWait(const std::function<void()>& fn)
{
    if (OnUiThread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(this, [&fn] { fn(); }, Qt::BlockingQueuedConnection);
}

void QtDispatcher::Post(std::function<void()> fn)
{
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

} // namespace corvane
