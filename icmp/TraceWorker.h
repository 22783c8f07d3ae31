#pragma once
// TraceRoute over the ICMP service: the start of a trace job and its worker.
#include <string>
#include "EchoTypes.h"

namespace corvane {

constexpr int kMaxHopLimit = 255;   // the hop number travels in the 8-bit TTL

// What a hop's WM_TOOL_STEP notice (wParam) points to once the hop is probed.
struct TraceHopNotice {
    const EchoReply* reply;
    const std::string& name;   // the answering router's name ("" unless names are resolved)
};

// Starts the worker, which resolves the host part of the job's host text,
// writes "Tracing route to" and runs the trace (the service loop for back-end
// 0, the raw-socket trace otherwise). False, with the reason in the output,
// when the thread did not start; a name that does not resolve is reported by
// the worker, which then ends the job.
bool StartTraceJob(EchoJob job);

// The worker of a service-based trace.
void RunTraceWorker(EchoJob job);

} // namespace corvane
