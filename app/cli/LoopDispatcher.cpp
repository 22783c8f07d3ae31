#include "LoopDispatcher.h"

#include <algorithm>
#include <memory>

namespace corvane {

LoopDispatcher::LoopDispatcher() { SetUiThreadDispatcher(this); }

LoopDispatcher::~LoopDispatcher() { SetUiThreadDispatcher(nullptr); }

bool LoopDispatcher::OnUiThread() const { return std::this_thread::get_id() == m_thread; }

void LoopDispatcher::RunAndWait(const std::function<void()>& fn)
{
    if (OnUiThread()) {
        fn();
        return;
    }
    struct Done {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
    };
    auto done = std::make_shared<Done>();
    Post([&fn, done] {
        fn();
        std::lock_guard lock(done->mutex);
        done->done = true;
        done->cv.notify_all();
    });
    std::unique_lock lock(done->mutex);
    done->cv.wait(lock, [&] { return done->done; });
}

void LoopDispatcher::Post(std::function<void()> fn)
{
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(fn));
    m_queued.notify_one();
}

void LoopDispatcher::RunFor(std::chrono::milliseconds wait)
{
    const auto now = std::chrono::steady_clock::now();
    const auto until = std::min(now + wait, std::max(now, m_timers.NextDue()));
    std::deque<std::function<void()>> batch;
    {
        std::unique_lock lock(m_mutex);
        m_queued.wait_until(lock, until, [this] { return !m_queue.empty(); });
        batch.swap(m_queue);
    }
    for (auto& fn : batch)
        fn();
    m_timers.RunDue(std::chrono::steady_clock::now());
}

} // namespace corvane
