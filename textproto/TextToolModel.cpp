#include "TextToolModel.h"

#include "ServerLists.h"
#include "TextJob.h"

namespace corvane {

TextToolModel::TextToolModel(AppContext& app, ToolInfo info, Animation animation)
    : ToolModel(app, std::move(info)), m_animation(animation)
{
}

bool TextToolModel::Launch(const std::string& title, const std::function<bool(JobSocketPtr)>& start)
{
    if (m_animation == Animation::WhileRunning)
        SetBusy(true);
    BeginJob(title);
    m_socket = MakeJobSocket();
    if (start(m_socket))
        return true;
    JobFailedToStart({});   // the output pane says why
    return false;
}

void TextToolModel::JoinBuiltInServers(const std::string& name, std::span<const char* const> builtIns)
{
    HistoryList once;
    for (const std::string& entry : Options().History(name).Items())
        once.AddUnique(entry);
    Options().History(name).SetItems(WithBuiltInServers(once.Items(), builtIns));
    Options().NotifyHistoryChanged(name);
}

void TextToolModel::OnStopRequested()
{
    if (m_socket)
        m_socket->Cancel();
}

LRESULT TextToolModel::OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_TOOL_JOB)
        return ToolModel::OnPageMessage(msg, wParam, lParam);
    if (wParam == kJobEnded) {
        SetBusy(false);
        // A cancelled query got no answer: a script must not take it for one.
        SetOutcome(lParam == kJobAnswered ? JobOutcome::Answered : JobOutcome::Failed);
    }
    return 0;
}

} // namespace corvane
