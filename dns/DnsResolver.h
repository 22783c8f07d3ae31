#pragma once
// The resolver worker: one query over UDP to a chosen name server (or, for
// ZONE, the zone listing over TCP), printed into an output pane.
#include <cstdint>
#include <string>
#include "ZoneListing.h"
#include "platform/PageMessages.h"
#include "platform/Worker.h"

namespace corvane {

constexpr int kLookupTimeoutMs = 15000;
constexpr uint16_t kDnsPort = 53;

struct LookupJob {
    WindowHandle page = 0;     // receives WM_TOOL_JOB at the start and the end
    WindowHandle output = 0;   // receives every line
    std::string server;        // dotted address or host name
    std::string name;
    int type = 1;              // lookup type code (DnsTables.h)
    bool verbose = false;
    int timeoutMs = kLookupTimeoutMs;   // reply wait, whole seconds count
    RunStatePtr runState;      // 0 running; anything else asks the job to end
    uint16_t port = kDnsPort;
    ZoneLimits zoneLimits;     // bounds of a zone listing
};

// Marks the run state busy and runs the job on a worker thread of its own.
// False when the thread cannot start: the output pane's text is then
// "thread creation failed" and the run state is idle again.
bool StartLookupJob(LookupJob job);

// How a lookup went, in the lParam of its end notice.
constexpr LPARAM kLookupAnswered = 0;   // the server answered (a name error included)
constexpr LPARAM kLookupFailed = 1;     // time-out, refusal, server failure, stop, or a listing cut short

// The worker itself, on the calling thread. Sends WM_TOOL_JOB (0, 0) first
// and ends with NotifyLookupEnded.
void RunLookupJob(const LookupJob& job);

// A lookup's end: WM_TOOL_JOB (-1, outcome) while the page still counts the
// job as running (a Start handled after it begins a job this one never
// touches), then the run state idle and WM_TOOL_STATE.
void NotifyLookupEnded(WindowHandle page, const RunStatePtr& runState, bool answered);

} // namespace corvane
