#include "QueuedDispatcher.h"

#include <memory>

namespace corvane {

void QueuedDispatcher::Install() { SetUiThreadDispatcher(this); }

void QueuedDispatcher::Retire()
{
    {
        std::lock_guard lock(m_mutex);
        m_retired = true;
        m_queue.clear();
        m_answered.notify_all();
    }
    // Waits for senders still inside this dispatcher; they leave at once now.
    SetUiThreadDispatcher(nullptr);
}

void QueuedDispatcher::RunAndWait(const std::function<void()>& fn)
{
    if (OnUiThread()) {
        fn();
        return;
    }
    auto done = std::make_shared<bool>(false);
    {
        std::lock_guard lock(m_mutex);
        if (m_retired)
            return;
        m_queue.push_back([this, &fn, done] {
            fn();
            std::lock_guard inner(m_mutex);
            *done = true;
            m_answered.notify_all();
        });
        m_queued.notify_one();
    }
    Wake();
    std::unique_lock lock(m_mutex);
    m_answered.wait(lock, [&] { return *done || m_retired; });
}

void QueuedDispatcher::Post(std::function<void()> fn)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_retired)
            return;
        m_queue.push_back(std::move(fn));
        m_queued.notify_one();
    }
    Wake();
}

bool QueuedDispatcher::TakeOne(Work& work)
{
    std::lock_guard lock(m_mutex);
    if (m_queue.empty())
        return false;
    work = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

std::deque<QueuedDispatcher::Work> QueuedDispatcher::TakeAll(std::chrono::steady_clock::time_point until)
{
    std::deque<Work> batch;
    std::unique_lock lock(m_mutex);
    m_queued.wait_until(lock, until, [this] { return !m_queue.empty() || m_retired; });
    batch.swap(m_queue);
    return batch;
}

} // namespace corvane
