#pragma once
// The SNMP page's worker: Get, Get Next or a walk with GetNext through
// everything below "What", the replies rendered with names as text lines.
// It talks to its page only through page messages: WM_TOOL_JOB (0) at the
// start, the tool's own notices below, then WM_TOOL_JOB (255, result) while
// still busy, the run state idle and WM_TOOL_STATE.
#include <memory>
#include <string>
#include "JobStop.h"
#include "SnmpRender.h"
#include "TextJob.h"
#include "platform/PageMessages.h"

namespace corvane {

// The worker's own notices to its page (sent, so the pointers stay valid).
// "What" := *reinterpret_cast<const std::string*>(lParam).
constexpr unsigned WM_SNMP_WHAT = WM_USER + 1100;

constexpr int kSnmpTimeoutMs = 10000;
constexpr uint16_t kSnmpPort = 161;

struct SnmpJob {
    WindowHandle page = 0;
    WindowHandle output = 0;
    std::string what;        // as typed: named in " - Unknown object"
    std::string objectId;    // What after the "SNMP\ObjID" names: what is asked for
    std::string community;
    std::string host;
    bool walk = false;
    bool getNext = false;
    int timeoutMs = kSnmpTimeoutMs;
    uint16_t port = kSnmpPort;
    RunStatePtr runState;
    JobSocketPtr socket;
    // "SNMP\Obj" and "SNMP\Trap" as they were at the start (none when null).
    std::shared_ptr<const SnmpNames> names;
};

// Starts the worker (run state busy). False when no thread could start: the
// output then says why and the run state is idle again.
bool StartSnmpJob(SnmpJob job);

} // namespace corvane
