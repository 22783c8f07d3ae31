#include "HtmlModel.h"

#include "HtmlFetch.h"
#include "HttpUrl.h"
#include "WebMessages.h"
#include "platform/Messages.h"

namespace corvane {
namespace {

constexpr int kHelpContext = 1800;
constexpr const char* kSection = "HTML";
// The page's own start address: this computer's web server.
constexpr const char* kDefaultUrl = "http://localhost/";

// The URL box takes 511 characters, and so many its history keeps.
ToolInfo HtmlInfo()
{
    ToolInfo info{"HTML", kMsgHtmlDescription, kHelpContext, kSection, true, "URL:"};
    info.hostMaxLength = 511;
    return info;
}

} // namespace

HtmlModel::HtmlModel(AppContext& app)
    : TextToolModel(app, HtmlInfo(), Animation::WhileRunning)
{
    // Not stored: every new page starts Formatted.
    Options().Declare(RadioOption(kDisplayOption, "", "",
                                  {{"Raw ", int(HtmlDisplay::Raw)}, {"Formatted ", int(HtmlDisplay::Formatted)}},
                                  int(HtmlDisplay::Formatted)));
}

void HtmlModel::InitModel()
{
    if (HostText().empty())
        SetHostText(kDefaultUrl);
}

bool HtmlModel::StartJob()
{
    SetStatusText({});
    const std::string url = HostText().substr(0, kUrlMax);
    const std::string valid = ValidHost(url);
    if (valid.empty())
        return false;
    SaveHostHistory(valid);
    const auto parsed = ParseHttpUrl(valid);
    if (!parsed) {
        ShowMessage(Message(kMsgInvalidUrl));
        return false;
    }
    return Launch("HTML " + url, [&](JobSocketPtr socket) {
        HtmlJob job;
        job.page = PageWindow();
        job.output = OutputWindow();
        job.status = StatusWindow();
        job.hostText = parsed->hostText;
        job.path = parsed->path;
        job.https = parsed->https;
        job.display = HtmlDisplay(Options().RadioCode(kDisplayOption) == int(HtmlDisplay::Raw) ? 0 : 1);
        job.runState = RunStateRef();
        job.socket = std::move(socket);
        return StartHtmlJob(std::move(job));
    });
}

} // namespace corvane
