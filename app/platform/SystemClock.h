#pragma once
// The computer's clock as the program sees it: read it, and set it (Time's
// "Sync Clock" and the -settime mode). Tests replace it with a recorder: they
// run as root, where setting the real clock would succeed.
#include <chrono>
#include <string>
#include <vector>

namespace corvane {

class SystemClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    virtual ~SystemClock() = default;
    virtual TimePoint Now() const = 0;
    // Sets the clock; false with the system's reason in `error` when refused.
    virtual bool Set(TimePoint when, std::string* error) = 0;
};

// The real clock: clock_settime(CLOCK_REALTIME), which needs CAP_SYS_TIME.
// The program never asks for that right; whoever runs it may hold it.
class RealClock final : public SystemClock {
public:
    TimePoint Now() const override { return std::chrono::system_clock::now(); }
    bool Set(TimePoint when, std::string* error) override;
};

// For a context that was given no clock: reads the real one, refuses to set it.
class ReadOnlyClock final : public SystemClock {
public:
    TimePoint Now() const override { return std::chrono::system_clock::now(); }
    bool Set(TimePoint, std::string* error) override;
};

// Tests: a fixed or moving "now", and every Set recorded (or refused).
class RecordingClock final : public SystemClock {
public:
    explicit RecordingClock(TimePoint now = std::chrono::system_clock::now()) : m_now(now) {}
    TimePoint Now() const override { return m_now; }
    bool Set(TimePoint when, std::string* error) override;
    void SetNow(TimePoint now) { m_now = now; }
    // Later Set calls fail with `reason` (empty: they succeed again).
    void Refuse(std::string reason) { m_refusal = std::move(reason); }
    const std::vector<TimePoint>& Sets() const { return m_sets; }

private:
    TimePoint m_now;
    std::string m_refusal;
    std::vector<TimePoint> m_sets;
};

} // namespace corvane
