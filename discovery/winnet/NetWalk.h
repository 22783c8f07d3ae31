#pragma once
// The walk of the network neighbourhood on a worker: the SMB network (the
// one provider), its workgroups and domains, their servers (with the address
// each name resolves to) and the servers' shares, one line each for the
// kinds the mask selects. Stop ends the walk at the next entry, and within a
// second even while a server does not answer (SambaCalls.h). The page gets
// WM_TOOL_JOB (0, 0) at the start, and at the end WM_TOOL_JOB (255, result),
// the run state idle and WM_TOOL_STATE (TextJob.h).
#include <string>
#include "platform/PageMessages.h"
#include "platform/Worker.h"

namespace corvane {

// The provider's line for "networks".
constexpr const char* kSmbProviderName = "SMB Network (Samba)";

struct NetWalkJob {
    WindowHandle page = 0;
    WindowHandle output = 0;
    unsigned mask = 15;
    RunStatePtr runState;
};

// Marks the run state busy and starts the worker; false (and idle, the pane
// saying why) when it cannot start.
bool StartNetWalk(NetWalkJob job);
// The walk itself, on the calling thread.
void RunNetWalk(const NetWalkJob& job);

} // namespace corvane
