#include "QtDispatcher.h"

#include <QThread>
#include <condition_variable>
#include <memory>
#include <mutex>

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
    // Our own handshake rather than a blocking queued call: the same wait, but
    // one that ThreadSanitizer can see.
    struct Handshake {
        std::mutex mutex;
        std::condition_variable ran;
        bool done = false;
    };
    auto handshake = std::make_shared<Handshake>();
    QMetaObject::invokeMethod(
        this,
        [&fn, handshake] {
            fn();
            std::lock_guard lock(handshake->mutex);
            handshake->done = true;
            handshake->ran.notify_one();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(handshake->mutex);
    handshake->ran.wait(lock, [&] { return handshake->done; });
}

void QtDispatcher::Post(std::function<void()> fn)
{
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

} // namespace corvane
