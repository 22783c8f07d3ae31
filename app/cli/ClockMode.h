#pragma once
// corvane -settime HOST [OFFSET]: sets the local clock from HOST's TIME
// service (TCP 37) without a window. OFFSET is in hundredths of an hour
// (+100: one hour ahead, -50: half an hour behind). The clock is set through
// the clock setter handed in, and only there: the program never asks for the
// right to set it, so a user who wants this runs it with that right.
#include <cstdio>
#include <string>
#include <vector>
#include "ServiceProbe.h"
#include "platform/SystemClock.h"

namespace corvane {

constexpr int kClockModeAttempts = 3;

struct ClockModeStreams {
    std::FILE* out = stdout;   // the clock that was set
    std::FILE* err = stderr;   // why nothing was set
};

// Returns -1 when no host was given (the program starts normally), else the
// exit status: 0 when the clock was set, 1 when it was not. `script` is the
// probe's (tests shorten its time-out).
int RunClockMode(const std::vector<std::string>& args, SystemClock& clock, const ClockModeStreams& streams = {},
                 const ProbeScript& script = {});

} // namespace corvane
