#include "SystemClock.h"

#include <cerrno>
#include <cstring>
#include <ctime>

namespace corvane {

bool RealClock::Set(TimePoint when, std::string* error)
{
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    if (clock_settime(CLOCK_REALTIME, &ts) == 0)
        return true;
    if (error)
        *error = std::strerror(errno);
    return false;
}

bool ReadOnlyClock::Set(TimePoint, std::string* error)
{
    if (error)
        *error = "this run may not set the clock";
    return false;
}

bool RecordingClock::Set(TimePoint when, std::string* error)
{
    if (!m_refusal.empty()) {
        if (error)
            *error = m_refusal;
        return false;
    }
    m_sets.push_back(when);
    m_now = when;
    return true;
}

} // namespace corvane
