#pragma once
// What the Finger, Whois and Quote jobs share: how a job starts on its worker
// and how its page learns of the start and the end. At the start the page
// gets WM_TOOL_JOB (0, 0); at the end the run state goes idle, then
// WM_TOOL_JOB (255, result) and WM_TOOL_STATE. The result tells a query that
// got its answer from one that failed or was cancelled (the command line's
// exit code follows it).
#include <functional>
#include "platform/PageMessages.h"
#include "platform/Worker.h"

namespace corvane {

enum TextJobResult : int {
    kJobAnswered = 0,    // connected and read the server's reply
    kJobFailed = 1,      // the name, the socket, the connect, the send or the reading failed
    kJobCancelled = 2,   // Stop
};
constexpr WPARAM kJobStarted = 0;
constexpr WPARAM kJobEnded = 255;

// Marks the run state busy and runs `work` on a worker thread. False when the
// thread cannot start: the output pane then holds "thread creation failed"
// and the run state is idle again.
bool StartTextJob(const RunStatePtr& runState, WindowHandle output, std::function<void()> work);

void NotifyJobStarted(WindowHandle page);
// Run state idle, WM_TOOL_JOB (255, result), WM_TOOL_STATE.
void NotifyJobEnded(WindowHandle page, const RunStatePtr& runState, TextJobResult result);

} // namespace corvane
