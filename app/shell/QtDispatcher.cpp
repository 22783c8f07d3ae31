#include "QtDispatcher.h"

#include <QThread>

namespace corvane {

QtDispatcher::QtDispatcher() { Install(); }

QtDispatcher::~QtDispatcher() { Retire(); }

bool QtDispatcher::OnUiThread() const { return QThread::currentThread() == thread(); }

void QtDispatcher::Wake() { QMetaObject::invokeMethod(this, "Drain", Qt::QueuedConnection); }

void QtDispatcher::Drain()
{
    for (Work work; TakeOne(work);)
        work();
}

} // namespace corvane
