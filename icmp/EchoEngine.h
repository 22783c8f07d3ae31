#pragma once
// Single echoes through the chosen back-end, and the start of echo jobs.
#include <string>
#include <string_view>
#include "EchoTypes.h"

namespace corvane {

// One echo to the job's target with the job's back-end (0 the ICMP service,
// otherwise a raw socket). Stores status and round trip through the job's
// result pointers and returns the status.
int EchoOnce(EchoJob& job);
int EchoViaService(EchoJob& job);
int EchoViaRawSocket(EchoJob& job);

// Fills a fresh job without looking anything up.
void FillEchoJob(EchoJob& job, std::string_view host, int timeout, uint32_t* roundTripResult,
                 int32_t* statusResult, int dataSize, WindowHandle lineWindow, WindowHandle statusWindow,
                 SOCKET socket);
// Resolves the job's host text into its target (a stop by the job's run state
// ends the wait). On failure the reason goes to the status window and, when
// `failure` is given, there too (empty after a stop).
bool ResolveEchoTarget(EchoJob& job, std::string* failure);

// Fills a fresh job and resolves its host. On failure the reason goes to the
// status window (or, without one, as a line to the socket) and false.
bool PrepareEchoJob(EchoJob& job, std::string_view host, int timeout, uint32_t* roundTripResult,
                    int32_t* statusResult, int dataSize, WindowHandle lineWindow, WindowHandle statusWindow,
                    SOCKET socket);

// Clamps size and time-out, fills the job and starts the ping worker on a
// thread of its own, which looks the host up first (a failure goes to the
// status window and the output, and ends the job). False (run state back to
// idle, reason in the status window) when the thread could not start.
bool StartPingJob(std::string_view host, int size, int count, int timeout, WindowHandle statusWindow,
                  WindowHandle outputWindow, WindowHandle lineWindow, WindowHandle pageWindow,
                  const RunStatePtr& runState, int backEnd, int delay);

// Shows a job's message in its status window, or sends it to its socket.
void ReportToStatus(const EchoJob& job, const std::string& text);

} // namespace corvane
