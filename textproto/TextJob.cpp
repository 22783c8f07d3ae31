#include "TextJob.h"

#include "platform/Messages.h"
#include "platform/Output.h"

namespace corvane {

namespace {
constexpr unsigned kThreadCreationFailed = 11268;
} // namespace

bool StartTextJob(const RunStatePtr& runState, WindowHandle output, std::function<void()> work)
{
    if (runState)
        runState->store(kRunBusy);
    if (StartWorker(std::move(work)))
        return true;
    AppendOutput(output, Message(kThreadCreationFailed));
    if (runState)
        runState->store(kRunIdle);
    return false;
}

void NotifyJobStarted(WindowHandle page) { SendPageMessage(page, WM_TOOL_JOB, kJobStarted, 0); }

void NotifyJobEnded(WindowHandle page, const RunStatePtr& runState, TextJobResult result)
{
    // The end notice goes while the page still counts the job as running: a
    // Start handled after it begins a job that nothing of this one touches.
    SendPageMessage(page, WM_TOOL_JOB, kJobEnded, result);
    if (runState)
        runState->store(kRunIdle);
    SendPageMessage(page, WM_TOOL_STATE);
}

} // namespace corvane
