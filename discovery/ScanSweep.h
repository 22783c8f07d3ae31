#pragma once
// The address-range sweep: every address of the range is pinged once, each
// on a short-lived thread of its own (at most kScanThreadLimit at a time);
// for each that answers, either the requested services are checked or a
// range of TCP ports is tried, and the result line goes to the page with
// kScanLine. The page's window thread alone touches the list.
//
// Notices to the page: kScanLine (lParam: const char* line) from the address
// threads; at the end WM_TOOL_JOB (255, 0) while still busy, then the run
// state goes idle and WM_TOOL_STATE (0, 0) follows.
#include <cstdint>
#include <string>
#include "platform/PageMessages.h"
#include "platform/Worker.h"

namespace corvane {

constexpr unsigned kScanLine = WM_USER + 1100;
constexpr int kScanThreadLimit = 100;

// Request flags.
enum ScanFlag : unsigned {
    kScanDns = 0x1, kScanEcho = 0x2, kScanFtp = 0x4, kScanGopher = 0x8, kScanNntp = 0x10, kScanPop3 = 0x20,
    kScanSmtp = 0x40, kScanTelnet = 0x80, kScanTime = 0x100, kScanHttp = 0x200, kScanImap4 = 0x400,
    kScanSnmp = 0x800, kScanAllIp = 0x1000000, kScanPorts = 0x2000000,
};
constexpr int kScanResolveNames = 2;   // the option value with "Resolve Names"

struct ScanRange {
    unsigned start[4] = {0, 0, 0, 1};
    unsigned endC = 0;   // the end shares the start's first two octets
    unsigned endD = 254;
};

struct ScanRequest {
    ScanRange range;
    unsigned flags = kScanAllIp;
    int option = 0;
    int timeoutMs = 300;
    bool slowNetwork = false;   // tries 2 instead of 1
    int firstPort = 1;
    int lastPort = 127;
    int backEnd = 0;            // the echo's ICMP back-end
    int threadLimit = kScanThreadLimit;
    WindowHandle page = 0;
    WindowHandle status = 0;
    RunStatePtr runState;
};

// "%03u.%03u.%03u.%03u": the sorted list then runs in address order.
std::string PaddedAddress(uint32_t hostOrder);
// The text a result line is known by: up to its first blank or tab.
std::string LineKey(const std::string& line);

// Starts the sweep thread; false (status "thread creation failed", run state
// idle) when it could not start.
bool StartScan(const ScanRequest& request);
// The whole sweep on the calling thread (address threads of its own).
void RunScan(const ScanRequest& request);

// The sweep's high-water marks since the process started, for benchmarks.
int PeakScanThreads();

} // namespace corvane
