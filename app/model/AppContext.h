#pragma once
// What every tool needs from the application: the settings store, the ICMP
// back-end choice, the timers of the loop that runs the page and the clock.
// Owned by the application, handed to each tool.
#include "Timers.h"
#include "platform/Profile.h"
#include "platform/SystemClock.h"

namespace corvane {

struct AppContext {
    Profile& profile;
    int rawSock = 0;           // 0 ping-socket service, 1 raw + own IP header, 2 raw ICMP + IP_TTL
    unsigned appletMask = 0;   // "Applets": bits of optional pages left out
    TimerService* timers = nullptr;   // none: timers are kept but never fire
    SystemClock* clock = nullptr;     // none: the clock is read, never set

    TimerService& Timers() const;
    SystemClock& Clock() const;
};

} // namespace corvane
