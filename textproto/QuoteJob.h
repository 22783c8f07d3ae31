#pragma once
// Quote of the Day (TCP 17) as a job: connect, send nothing, show what the
// server writes (escaped: CR dropped, LF as CR LF, other controls as
// "<%u>") until it closes, a read fails or a read waits 20 s. After a Stop
// nothing more is shown and the job ends within a second.
#include <cstdint>
#include <string>
#include "JobStop.h"
#include "ServerLists.h"
#include "TextJob.h"

namespace corvane {

constexpr uint16_t kQuotePort = 17;
constexpr const char* kQuoteSection = "Quote";
constexpr const char* kQuoteHistoryKey = "Name";
constexpr int kQuoteReadWaitMs = 20000;
constexpr size_t kQuoteRead = 1024;

struct QuoteJob {
    WindowHandle page = 0;     // WM_TOOL_JOB at the start and the end, WM_TOOL_STATE (TextJob.h)
    WindowHandle output = 0;
    WindowHandle status = 0;   // optional: receives the worker's status texts (WM_SETTEXT)
    std::string server;        // after GetValidHost
    RunStatePtr runState;
    JobSocketPtr socket;       // optional: the stop hook's Cancel ends a wait at once
    uint16_t port = kQuotePort;
    int readWaitMs = kQuoteReadWaitMs;
};

bool StartQuoteJob(QuoteJob job);
TextJobResult RunQuoteJob(const QuoteJob& job);

} // namespace corvane
