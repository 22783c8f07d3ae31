#include "AppContext.h"

namespace corvane {

TimerService& AppContext::Timers() const
{
    // A model made for --help or a test without a loop still starts timers.
    thread_local ManualTimers idle;
    return timers ? *timers : idle;
}

SystemClock& AppContext::Clock() const
{
    thread_local ReadOnlyClock readOnly;
    return clock ? *clock : readOnly;
}

} // namespace corvane
