#include "QuoteModel.h"

#include "QuoteJob.h"
#include "ServerLists.h"

namespace corvane {
namespace {

constexpr unsigned kMsgDescription = 1240;
constexpr int kHelpContext = 1500;
constexpr const char* const kBuiltInServers[] = {kDefaultQuoteServer};

} // namespace

QuoteModel::QuoteModel(AppContext& app)
    : TextToolModel(app, {"Quote", kMsgDescription, kHelpContext, kQuoteSection, true, "&Quote server:"},
                    Animation::Off)
{
}

void QuoteModel::InitModel()
{
    JoinBuiltInServers(kHostOption, kBuiltInServers);
    if (HostText().empty())
        SetHostText(Options().History(kHostOption).Items().front());
}

bool QuoteModel::StartJob()
{
    const std::string server = ValidHost();
    if (server.empty())
        return false;
    SaveHostHistory(server);
    return Launch("Quote " + server, [&](JobSocketPtr socket) {
        QuoteJob job;
        job.page = PageWindow();
        job.output = OutputWindow();
        job.status = StatusWindow();
        job.server = server;
        job.runState = RunStateRef();
        job.socket = std::move(socket);
        return StartQuoteJob(std::move(job));
    });
}

} // namespace corvane
