#include "Worker.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace corvane {
namespace {

struct WorkerCount {
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;
};

// Never destroyed: a detached worker may still be finishing while the
// process exits.
WorkerCount& Workers()
{
    static auto* count = new WorkerCount;
    return *count;
}

} // namespace

bool StartWorker(std::function<void()> fn)
{
    auto& w = Workers();
    {
        std::lock_guard lock(w.mutex);
        ++w.running;
    }
    try {
        std::thread([fn = std::move(fn)] {
            fn();
            auto& w = Workers();
            std::lock_guard lock(w.mutex);
            --w.running;
            w.changed.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        std::lock_guard lock(w.mutex);
        --w.running;
        return false;
    }
    return true;
}

int RunningWorkers()
{
    auto& w = Workers();
    std::lock_guard lock(w.mutex);
    return w.running;
}

bool WaitForWorkers(std::chrono::milliseconds limit, const std::function<void()>& pump)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto& w = Workers();
    for (;;) {
        {
            std::unique_lock lock(w.mutex);
            // Short slices: a worker may be waiting for the UI thread (pump).
            w.changed.wait_for(lock, std::chrono::milliseconds(10), [&] { return w.running == 0; });
            if (w.running == 0)
                return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        if (pump)
            pump();
    }
}

bool SleepUnlessStopped(int seconds, const RunStatePtr& state)
{
    for (int i = 0; i < seconds; ++i) {
        if (StopRequested(state))
            return false;
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    return !StopRequested(state);
}

} // namespace corvane
