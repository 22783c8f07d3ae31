#include "WinNetModel.h"

#include "NetWalk.h"
#include "NetworkItems.h"
#include "ServerInfo.h"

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

WinNetModel::WinNetModel(AppContext& app) : TextToolModel(app, [] {
    ToolInfo info;
    info.caption = "WinNet";
    info.descriptionId = kMsgDescription;
    info.helpContext = kHelpContext;
    info.section = "WinNet";
    info.hasHost = false;
    return info;
}(), Animation::WhileRunning)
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
    // libsmbclient has no socket of ours to cancel: the walk watches the run state.
    return Launch("WinNet " + text, [&](JobSocketPtr) {
        if (const auto mask = NetworkItemMask(text))
            return StartNetWalk({PageWindow(), OutputWindow(), *mask, RunStateRef()});
        return StartServerInfoJob({PageWindow(), OutputWindow(), text, RunStateRef()});
    });
}

} // namespace corvane
