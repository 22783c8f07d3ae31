#pragma once
// The Finger query (TCP 79) as a job: "user@host" sends "user" CR LF to host,
// a text without "@" asks host for its list of users with a bare CR LF. The
// reply is shown as it arrives until the server closes the connection.
#include <cstdint>
#include <string>
#include <string_view>
#include "JobStop.h"
#include "TextJob.h"

namespace corvane {

constexpr uint16_t kFingerPort = 79;
constexpr const char* kFingerSection = "Finger";     // settings section of the page
constexpr const char* kFingerHistoryKey = "Name";    // history of the Finger String box

constexpr size_t kFingerQueryMax = 253;    // request text before CR LF
constexpr size_t kFingerHostMax = 149;
constexpr size_t kFingerFirstRead = 512;
constexpr size_t kFingerLaterRead = 1008;

// A finger string split into the host to ask and the request line to send.
struct FingerRequest {
    std::string host;
    std::string line;   // with its CR LF
};
FingerRequest ParseFingerString(std::string_view fingerString);

struct FingerJob {
    WindowHandle page = 0;      // WM_TOOL_JOB at the start and the end, WM_TOOL_STATE (TextJob.h)
    WindowHandle output = 0;    // the reply and the closing line
    std::string fingerString;   // as the user typed it, after GetValidHost
    RunStatePtr runState;       // 0 running; anything else asks the job to end
    JobSocketPtr socket;        // optional: the stop hook's Cancel ends a wait at once
    uint16_t port = kFingerPort;
};

// Marks the run state busy and runs the job on a worker thread of its own.
bool StartFingerJob(FingerJob job);
// The worker itself, on the calling thread.
TextJobResult RunFingerJob(const FingerJob& job);

} // namespace corvane
