#pragma once
// The Throughput meter's worker: a series of packets of growing size bounced
// off a host, as ICMP echoes or through its TCP echo service, each round trip
// reported to the page with WM_TOOL_STATE:
//   (0, 0)                     the series starts
//   (microseconds, bytes)      one packet came back
//   (kMeterFailed, status)     one ICMP echo failed
//   (kMeterFailed, kMeterEnd)  the run has ended
#include <cstdint>
#include <string>
#include "platform/PageMessages.h"
#include "platform/Worker.h"

namespace corvane {

constexpr WPARAM kMeterFailed = WPARAM(-1);
constexpr LPARAM kMeterEnd = -1;
constexpr uint16_t kEchoPort = 7;

struct MeterRun {
    std::string host;
    int size = 1024;        // the largest packet
    int count = 50;
    int timeoutMs = 1000;
    int delayMs = 1000;
    bool useTcp = false;
    uint16_t port = kEchoPort;
    WindowHandle page = 0;
    WindowHandle output = 0;
    RunStatePtr runState;   // anything but busy stops the series
};

// Starts RunMeter on a thread of its own; false when it could not start.
bool StartMeter(const MeterRun& run);
// The whole series, on the calling thread. The end report always comes last;
// the page's handler of it sets the run state idle (and when the page is
// gone, the worker does).
void RunMeter(const MeterRun& run);

} // namespace corvane
