#pragma once
// The Whois query (TCP 43) as a job: the search string and CR LF go to the
// server, and the reply is shown as it arrives until the server closes.
#include <cstdint>
#include <string>
#include "JobStop.h"
#include "ServerLists.h"
#include "TextJob.h"

namespace corvane {

constexpr uint16_t kWhoisPort = 43;
constexpr const char* kWhoisSection = "Whois";      // settings section of the page
constexpr const char* kWhoisNameKey = "Name";       // history of the Search String box
constexpr const char* kWhoisServerKey = "Server";   // history of the Server box

constexpr size_t kWhoisQueryMax = 253;
constexpr size_t kWhoisServerMax = 255;
constexpr size_t kWhoisRead = 256;

struct WhoisJob {
    WindowHandle page = 0;      // WM_TOOL_JOB at the start and the end, WM_TOOL_STATE (TextJob.h)
    WindowHandle output = 0;
    std::string server;         // after GetValidHost
    std::string searchString;   // as typed; may be empty (a bare CR LF is sent)
    RunStatePtr runState;
    JobSocketPtr socket;        // optional: the stop hook's Cancel ends a wait at once
    uint16_t port = kWhoisPort;
};

// The request line: the search string (at most 253 characters) and CR LF.
std::string WhoisRequestLine(const std::string& searchString);

bool StartWhoisJob(WhoisJob job);
TextJobResult RunWhoisJob(const WhoisJob& job);

} // namespace corvane
