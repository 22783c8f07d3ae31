#pragma once
// Periodic timers for models, with no event loop of their own: the window
// drives them from Qt's loop, the command line from its own loop, and tests
// from a clock they move by hand. A tick runs on the thread that drives them
// (the window thread), so a model's timer handler may touch the model freely.
#include <chrono>
#include <functional>
#include <map>

namespace corvane {

class TimerService {
public:
    virtual ~TimerService() = default;
    // Calls `tick` every `periodMs` from now on; returns the timer's id (> 0).
    virtual int Start(int periodMs, std::function<void()> tick) = 0;
    // Ends a timer; an unknown id is ignored. A tick in progress completes.
    virtual void Stop(int id) = 0;
};

// Timers that fire when their owner says what time it is: the command line's
// loop and tests (FakeTimers below) use it.
class ManualTimers : public TimerService {
public:
    using Clock = std::chrono::steady_clock;

    int Start(int periodMs, std::function<void()> tick) override;
    void Stop(int id) override;
    // Runs every tick due at `now`, each timer at most once per call.
    void RunDue(Clock::time_point now);
    // When the next tick is due (time_point::max() when none runs).
    Clock::time_point NextDue() const;
    bool Empty() const { return m_timers.empty(); }
    virtual Clock::time_point Now() const { return Clock::now(); }

private:
    struct Timer {
        std::chrono::milliseconds period;
        Clock::time_point due;
        std::function<void()> tick;
    };
    std::map<int, Timer> m_timers;
    int m_nextId = 1;
};

// A test's timers: time moves only when the test says so.
class FakeTimers final : public ManualTimers {
public:
    Clock::time_point Now() const override { return m_now; }
    // Moves the clock on in one-millisecond-exact steps, firing what falls due.
    void Advance(std::chrono::milliseconds by);

private:
    Clock::time_point m_now{};
};

} // namespace corvane
