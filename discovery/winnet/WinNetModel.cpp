#include "WinNetModel.h"

#include "NetWalk.h"
#include "NetworkItems.h"
#include "ServerInfo.h"
#include "TextJob.h"

namespace corvane {
namespace {

constexpr unsigned kMsgDescription = 1234;
constexpr int kHelpContext = 1100;

OptionDeclaration NetworkItemsOption()
{
    std::vector<ChoiceItem> items;
    for (const std::string& keyword : NetworkItemKeywords())
        items.push_back({keyword, 0});
    OptionDeclaration d = ChoiceOption(kNetworkItemsOption, "Network Items: ", std::move(items));
    d.editable = true;   // a server name typed instead of a keyword
    d.defaultText = kAllKeyword;
    return d;
}

} // namespace

WinNetModel::WinNetModel(AppContext& app) : ToolModel(app, [] {
    ToolInfo info;
    info.caption = "WinNet";
    info.descriptionId = kMsgDescription;
    info.helpContext = kHelpContext;
    info.section = "WinNet";
    info.hasHost = false;
    return info;
}())
{
    Options().Declare(NetworkItemsOption());
}

bool WinNetModel::StartJob()
{
    std::string text = Options().Text(kNetworkItemsOption);
    if (text.empty()) {
        text = kAllKeyword;
        Options().SetText(kNetworkItemsOption, text);
    }
    SetBusy(true);
    BeginJob("WinNet " + text);
    bool started = false;
    if (const auto mask = NetworkItemMask(text))
        started = StartNetWalk({PageWindow(), OutputWindow(), *mask, RunStateRef()});
    else
        started = StartServerInfoJob({PageWindow(), OutputWindow(), text, RunStateRef()});
    if (!started)
        JobFailedToStart({});   // the output pane says why
    return started;
}

LRESULT WinNetModel::OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_TOOL_JOB)
        return ToolModel::OnPageMessage(msg, wParam, lParam);
    if (wParam == kJobEnded) {
        SetBusy(false);
        SetOutcome(lParam == kJobAnswered ? JobOutcome::Answered : JobOutcome::Failed);
    }
    return 0;
}

} // namespace corvane
