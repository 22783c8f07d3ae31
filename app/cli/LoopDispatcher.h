#pragma once
// The command line's stand-in for the window's event loop: page messages that
// workers send run on the thread that pumps this loop, as they would on the
// window thread.
#include <chrono>
#include <thread>
#include "model/Timers.h"
#include "platform/QueuedDispatcher.h"

namespace corvane {

class LoopDispatcher final : public QueuedDispatcher {
public:
    // Installs itself; the creating thread is the loop's thread.
    LoopDispatcher();
    ~LoopDispatcher() override;

    bool OnUiThread() const override;
    // Runs what is queued and the timers that fall due, waiting up to `wait`
    // for the first item (less when a timer falls due sooner).
    void RunFor(std::chrono::milliseconds wait);
    // The models' timers, ticking on this loop's thread.
    TimerService& Timers() { return m_timers; }

private:
    ManualTimers m_timers;
    std::thread::id m_thread = std::this_thread::get_id();
};

} // namespace corvane
