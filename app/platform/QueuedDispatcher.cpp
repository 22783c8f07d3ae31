#include "QueuedDispatcher.h"

#include <atomic>
#include <memory>
#include <thread>

namespace corvane {
namespace {

// How long a thread looks for an answer before it sleeps on it.
constexpr auto kSpin = std::chrono::microseconds(50);

template <typename Ready>
bool SpinUntil(Ready ready)
{
    const auto until = std::chrono::steady_clock::now() + kSpin;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::yield();   // the other side may need this core
    }
    return true;
}

} // namespace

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
    auto done = std::make_shared<std::atomic<bool>>(false);
    {
        std::lock_guard lock(m_mutex);
        if (m_retired)
            return;
        m_queue.push_back([this, &fn, done] {
            fn();
            std::lock_guard inner(m_mutex);
            done->store(true);
            m_answered.notify_all();
        });
        m_hasWork.store(true);
        m_queued.notify_one();
    }
    Wake();
    // A loop that answers at once saves the sender going to sleep and back.
    if (SpinUntil([&] { return done->load(); }))
        return;
    std::unique_lock lock(m_mutex);
    m_answered.wait(lock, [&] { return done->load() || m_retired; });
}

void QueuedDispatcher::Post(std::function<void()> fn)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_retired)
            return;
        m_queue.push_back(std::move(fn));
        m_hasWork.store(true);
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
    m_hasWork.store(!m_queue.empty());
    return true;
}

std::deque<QueuedDispatcher::Work> QueuedDispatcher::TakeAll(std::chrono::steady_clock::time_point until)
{
    std::deque<Work> batch;
    // A worker in the middle of a run of sends queues the next one at once.
    SpinUntil([&] { return m_hasWork.load(); });
    std::unique_lock lock(m_mutex);
    m_queued.wait_until(lock, until, [this] { return !m_queue.empty() || m_retired; });
    batch.swap(m_queue);
    m_hasWork.store(false);
    return batch;
}

} // namespace corvane
