#pragma once
// The ping loop: echoes, their lines, and the statistics in the status line.
#include "EchoTypes.h"

namespace corvane {

// Runs on the job's own thread until the count is done or a stop is asked;
// always ends with the statistics, WM_TOOL_JOB 255 and the run state idle.
void RunPingWorker(EchoJob job);

// The per-packet line (11335 or 11336) for echo `sequence`.
std::string PingPacketLine(const EchoJob& job, uint32_t sequence, int status, uint32_t roundTrip);

} // namespace corvane
