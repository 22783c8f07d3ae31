#include "CallUnlessStopped.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace corvane {
namespace {

constexpr auto kCheckEvery = std::chrono::milliseconds(100);

struct CallState {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
};

} // namespace

bool CallUnlessStopped(std::function<void()> call, const RunStatePtr& state)
{
    auto shared = std::make_shared<CallState>();
    try {
        std::thread([shared, call = std::move(call)] {
            call();
            std::lock_guard lock(shared->mutex);
            shared->finished = true;
            shared->done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    std::unique_lock lock(shared->mutex);
    while (!shared->finished) {
        if (StopRequested(state))
            return false;
        shared->done.wait_for(lock, kCheckEvery);
    }
    return true;
}

} // namespace corvane
