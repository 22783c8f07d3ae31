#pragma once
// The Info tool's worker: the host entry, a reachability echo and the
// host's domain record from a whois server, written to the output pane and
// told to the page with notices as it learns things:
//   WM_TOOL_JOB (0, n)        step n starts (0 searching ... 3 domain record)
//   WM_TOOL_JOB (-1, -1)      the run has ended (then idle and WM_TOOL_STATE)
//   kInfoOfficialName         lParam: const char* official name
//   kInfoAddress / kInfoAlias lParam: const char* one address / alias
//   kInfoRecordDone           the whois text is in the pane
//   kInfoResolveFailed        wParam: kInfoNameFailed or kInfoAddressFailed
#include <cstdint>
#include <string>
#include "platform/PageMessages.h"
#include "platform/Worker.h"

namespace corvane {

constexpr unsigned kInfoOfficialName = 2025;
constexpr unsigned kInfoAddress = 2026;
constexpr unsigned kInfoAlias = 2027;
constexpr unsigned kInfoRecordDone = 2028;
constexpr unsigned kInfoResolveFailed = 2029;
constexpr WPARAM kInfoNameFailed = 1000;
constexpr WPARAM kInfoAddressFailed = 1001;
constexpr WPARAM kInfoEnd = WPARAM(-1);

// The reachability echo: its attempts, time-out, data size (and no delay).
constexpr int kInfoEchoTries = 2;
constexpr int kInfoEchoTimeoutMs = 3000;
constexpr int kInfoEchoSize = 50;

struct InfoJob {
    std::string whoisServer;
    uint16_t whoisPort = 43;
    std::string host;
    WindowHandle page = 0;
    WindowHandle output = 0;
    RunStatePtr runState;
    int backEnd = 0;   // the echo's ICMP back-end
};

// Starts RunInfo on a thread of its own; false when it could not start.
bool StartInfoJob(const InfoJob& job);
void RunInfo(const InfoJob& job);

} // namespace corvane
