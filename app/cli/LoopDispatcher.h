#pragma once
// The command line's stand-in for the window's event loop: page messages that
// workers send run on the thread that pumps this loop, as they would on the
// window thread.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include "platform/PageMessages.h"

namespace corvane {

class LoopDispatcher final : public UiThreadDispatcher {
public:
    // Installs itself; the creating thread is the loop's thread.
    LoopDispatcher();
    ~LoopDispatcher() override;

    bool OnUiThread() const override;
    void RunAndWait(const std::function<void()>& fn) override;
    void Post(std::function<void()> fn) override;
    // Runs what is queued, waiting up to `wait` for the first item.
    void RunFor(std::chrono::milliseconds wait);

private:
    std::thread::id m_thread = std::this_thread::get_id();
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::deque<std::function<void()>> m_queue;
};

} // namespace corvane
