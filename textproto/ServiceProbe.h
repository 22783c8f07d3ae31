#pragma once
// The TCP service probe: a short scripted exchange that checks a service.
// Connect (with a time-out), optionally read the greeting and match it, send
// a command and match its answer, send a disconnect command, then close
// abortively. It measures the connect time and decodes the clock of a TIME
// server (port 37). Blocking: callers run it on their own worker thread. It
// keeps nothing between calls, so probes may run at once on several threads.
#include <cstdint>
#include <string>
#include <netinet/in.h>
#include "DebugTrace.h"
#include "platform/Worker.h"

namespace corvane {

// Error codes besides the socket errors of a failing send or receive (10004
// for a time-out, or for a wait ended by a stop).
constexpr int32_t kProbeOk = 0;
constexpr int32_t kProbeReplyMismatch = 14;
constexpr int32_t kProbeNoNonBlocking = 16;
constexpr int32_t kProbeConnectFailed = -1;

constexpr int kProbeMinConnectWaitMs = 1300;
constexpr int kProbeMinGreetingWaitMs = 1000;
constexpr size_t kProbeReplyLineMax = 250;

// The record a probe works on: the caller fills in the address (ResolveHost)
// and reads the results.
struct ProbeJob {
    sockaddr_in server{};     // in: the address; the probe sets family and port
    StopFlagPtr stop;         // the caller's stop: set, it ends every wait within a second
    TraceFn trace = DebugTrace(kProbeTrace);   // receives the trace lines; empty: no trace
    uint32_t connectMs = 0;   // out: connect to connected, 0 when not connected
    int32_t error = 0;        // out: kProbe* or a socket error; untouched when no socket could be made
    int32_t timeValue = 0;    // out, port 37: the server's clock, seconds since 1970 UTC
};

// What to do. An empty text skips its step. `command` and `disconnect` are in
// the escape notation, `greeting` and `reply` in the pattern notation
// (ProbeNotation.h). The Time monitor and the clock mode use the defaults.
struct ProbeScript {
    uint16_t port = 37;
    int timeoutMs = 5000;
    std::string greeting = "?";
    std::string command;
    std::string reply;
    std::string disconnect;
};

// 0 on success, -1 on failure; details in job.error and job.connectMs. When
// `replyLine` is given it receives the first line (at most 250 characters)
// of the last reply checked; a TIME reply is checked as its local date and
// time, "yyyy/mm/dd hh:mm:ss".
int ProbeService(ProbeJob& job, const ProbeScript& script, std::string* replyLine = nullptr);

} // namespace corvane
