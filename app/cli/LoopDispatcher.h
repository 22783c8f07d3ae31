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
#include "model/Timers.h"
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
    // Runs what is queued and the timers that fall due, waiting up to `wait`
    // for the first item (less when a timer falls due sooner).
    void RunFor(std::chrono::milliseconds wait);
    // The models' timers, ticking on this loop's thread.
    TimerService& Timers() { return m_timers; }

private:
    ManualTimers m_timers;
    std::thread::id m_thread = std::this_thread::get_id();
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::deque<std::function<void()>> m_queue;
};

} // namespace corvane
