#pragma once
// The HTML page's fetch as a job: one HTTP/1.0 GET, over TLS for "https://"
// addresses, showing what the server sends (headers included) as it comes.
// At the start the page gets WM_TOOL_JOB (0, 0); at the end the run state
// goes idle, then WM_TOOL_JOB (255, result) and WM_TOOL_STATE (TextJob.h).
// The result is kJobAnswered when the server sent anything. Every wait (the
// look-up, the connect, the TLS handshake, sending, each read) ends within a
// second of a Stop.
#include <string>
#include "HtmlDisplay.h"
#include "JobStop.h"
#include "TextJob.h"

namespace corvane {

constexpr int kHtmlConnectWaitMs = 10000;
constexpr int kHtmlReadWaitMs = 10100;
constexpr size_t kHtmlRead = 1020;

struct HtmlJob {
    WindowHandle page = 0;
    WindowHandle output = 0;
    WindowHandle status = 0;   // why a fetch failed
    std::string hostText;   // "host" or "host:port" (HttpUrl)
    std::string path;
    bool https = false;
    HtmlDisplay display = HtmlDisplay::Formatted;
    RunStatePtr runState;
    JobSocketPtr socket;    // the stop hook's Cancel ends a wait at once
    int connectWaitMs = kHtmlConnectWaitMs;
    int readWaitMs = kHtmlReadWaitMs;
};

bool StartHtmlJob(HtmlJob job);
TextJobResult RunHtmlJob(const HtmlJob& job);

} // namespace corvane
