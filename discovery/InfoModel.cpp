#include "InfoModel.h"

#include "DomainRecord.h"
#include "InfoWorker.h"
#include "PingModel.h"
#include "platform/Messages.h"

namespace corvane {
namespace {

constexpr unsigned kMsgDescription = 1242;
constexpr int kHelpContext = 1700;
constexpr unsigned kMsgPrintTitle = 3403;
constexpr unsigned kMsgStartLine = 3404;
constexpr unsigned kMsgFirstStep = 3410;   // "Searching..." … "Alternate info returned. See list view."
constexpr unsigned kMsgFinished = 3415;
constexpr unsigned kMsgNameFailed = 3416;
constexpr unsigned kMsgAddressFailed = 3417;
constexpr unsigned kMsgReportView = 57666;
constexpr unsigned kMsgListView = 57667;
constexpr const char* kDefaultWhoisServer = "whois.internic.net";

const char* Text(LPARAM l) { return l ? reinterpret_cast<const char*>(l) : ""; }

} // namespace

InfoModel::InfoModel(AppContext& app) : ToolModel(app, {"Info", kMsgDescription, kHelpContext, "Info"})
{
    FieldForm& f = EnableFields();
    f.AddField("officialName", "Offical Name:");
    f.AddField("domainName", "Domain Name:");
    f.AddField("recordUpdated", "Record last updated:");
    f.AddField("databaseUpdated", "Database last updated:");
    f.AddField("recordCreated", "Record created:");
    f.AddField("contact", "Contact:", true);
    f.AddList("addresses", "IP Addresses:");
    f.AddList("aliases", "Aliases:");
    f.AddList("servers", "Domain Servers:");
}

std::string InfoModel::ViewButtonCaption(bool formShown) const
{
    return Message(formShown ? kMsgListView : kMsgReportView);
}

std::string InfoModel::WhoisServer() const
{
    const std::string server = Settings().GetString("Info", "WhoisServer");
    return server.empty() ? kDefaultWhoisServer : server;
}

bool InfoModel::StartJob()
{
    m_failed = false;
    Clear();
    const std::string host = ValidHost();
    if (host.empty())
        return false;
    SetBusy(true);
    if (host != m_lastHost)
        SaveHostHistory(host);
    BeginJob(FormatMessage(kMsgPrintTitle, host.c_str()));
    AppendOutput(OutputWindow(), FormatMessage(kMsgStartLine, host.c_str(), unsigned(kInfoEchoTries),
                                               unsigned(kInfoEchoTimeoutMs), unsigned(kInfoEchoSize), 0u,
                                               LocalTimeText().c_str()));
    m_lastHost = host;
    InfoJob job;
    job.whoisServer = WhoisServer();
    job.host = host;
    job.page = PageWindow();
    job.output = OutputWindow();
    job.runState = RunStateRef();
    job.backEnd = App().rawSock;
    if (!StartInfoJob(job)) {
        JobFailedToStart(Message(11268));
        return false;
    }
    return true;
}

LRESULT InfoModel::OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_TOOL_JOB: OnStep(wParam, lParam); return 0;
    case kInfoOfficialName:
        if (*Text(lParam))
            Fields()->SetField("officialName", Text(lParam));
        return 0;
    case kInfoAddress: Fields()->AddListItem("addresses", Text(lParam)); return 0;
    case kInfoAlias: Fields()->AddListItem("aliases", Text(lParam)); return 0;
    case kInfoRecordDone: FillDomainRecord(); return 0;
    case kInfoResolveFailed:
        m_failed = true;
        SetStatusText(Message(wParam == kInfoNameFailed ? kMsgNameFailed : kMsgAddressFailed));
        return 0;
    default: return ToolModel::OnPageMessage(msg, wParam, lParam);
    }
}

void InfoModel::OnStep(WPARAM wParam, LPARAM lParam)
{
    if (wParam == kInfoEnd) {
        if (!m_failed)
            SetStatusText(Message(kMsgFinished));
        SetBusy(false);
        SetOutcome(m_failed ? JobOutcome::Failed : JobOutcome::Answered);
        return;
    }
    if (wParam == 0 && lParam >= 0 && lParam <= 4 && (!m_failed || lParam == 4))
        SetStatusText(Message(kMsgFirstStep + unsigned(lParam)));
}

void InfoModel::FillDomainRecord()
{
    const DomainRecord r = ParseDomainRecord(Output()->Text());
    FieldForm& f = *Fields();
    if (!r.domainName.empty())
        f.SetField("domainName", r.domainName);
    if (!r.recordUpdated.empty())
        f.SetField("recordUpdated", r.recordUpdated);
    if (!r.recordCreated.empty())
        f.SetField("recordCreated", r.recordCreated);
    if (!r.databaseUpdated.empty())
        f.SetField("databaseUpdated", r.databaseUpdated);
    for (const auto& [first, second] : r.servers)
        f.AddListItem("servers", second.empty() ? first : first + "\t" + second);
    f.SetField("contact", r.contact);
}

} // namespace corvane
