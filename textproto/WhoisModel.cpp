#include "WhoisModel.h"

#include "ServerLists.h"
#include "TextMessages.h"
#include "WhoisJob.h"

namespace corvane {
namespace {

constexpr unsigned kMsgDescription = 1238;
constexpr int kHelpContext = 1000;

} // namespace

WhoisModel::WhoisModel(AppContext& app)
    : TextToolModel(app,
                    {"Whois", kMsgDescription, kHelpContext, kWhoisSection, true, "Sea&rch String:", kMsgQueryStart,
                     kMsgQueryStop},
                    Animation::WhileRunning)
{
    OptionDeclaration server = HistoryOption(kServerOption, "Ser&ver:", kWhoisServerKey);
    server.defaultText = kDefaultWhoisServer;
    Options().Declare(std::move(server));
}

void WhoisModel::InitModel()
{
    JoinBuiltInServers(kServerOption, BuiltInWhoisServers());
    Options().SetText(kServerOption, Options().History(kServerOption).Items().front());
}

bool WhoisModel::StartJob()
{
    const std::string server = ValidHost(Options().Text(kServerOption));
    if (server.empty())
        return false;
    const std::string search = HostText();   // as typed: it may be empty
    SaveHostHistory(search);
    Options().History(kServerOption).Save(Settings(), Info().section, kWhoisServerKey, server);
    Options().NotifyHistoryChanged(kServerOption);
    Options().SetText(kServerOption, server);
    return Launch("Whois " + search + " at " + server, [&](JobSocketPtr socket) {
        WhoisJob job;
        job.page = PageWindow();
        job.output = OutputWindow();
        job.server = server;
        job.searchString = search;
        job.runState = RunStateRef();
        job.socket = std::move(socket);
        return StartWhoisJob(std::move(job));
    });
}

} // namespace corvane
