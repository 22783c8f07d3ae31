#include "QtDispatcher.h"

#include <QThread>
#include <condition_variable>
#include <memory>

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
    struct Handshake {
        std::mutex mutex;
        std::condition_variable ran;
        bool done = false;
    };
    auto handshake = std::make_shared<Handshake>();
    Post([&fn, handshake] {
        fn();
        std::lock_guard lock(handshake->mutex);
        handshake->done = true;
        handshake->ran.notify_one();
    });
    std::unique_lock lock(handshake->mutex);
    handshake->ran.wait(lock, [&] { return handshake->done; });
}

void QtDispatcher::Post(std::function<void()> fn)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(fn));
    }
    QMetaObject::invokeMethod(this, "Drain", Qt::QueuedConnection);
}

void QtDispatcher::Drain()
{
    for (;;) {
        std::function<void()> fn;
        {
            std::lock_guard lock(m_mutex);
            if (m_queue.empty())
                return;
            fn = std::move(m_queue.front());
            m_queue.pop_front();
        }
        fn();
    }
}

} // namespace corvane
