#pragma once
// TraceRoute over the ICMP service: the start of a trace job and its worker.
#include "EchoTypes.h"

namespace corvane {

constexpr int kMaxHopLimit = 255;   // the hop number travels in the 8-bit TTL

// Resolves the host part of the job's host text, writes "Tracing route to"
// and starts the worker (the service loop for back-end 0, the raw-socket
// trace otherwise). False, with the reason in the output, when it did not start.
bool StartTraceJob(EchoJob job);

// The worker of a service-based trace.
void RunTraceWorker(EchoJob job);

} // namespace corvane
