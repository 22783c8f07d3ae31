#include "TraceModel.h"

#include <climits>
#include "PageOptions.h"
#include "PingModel.h"
#include "TraceWorker.h"
#include "platform/Messages.h"
#include "platform/SocketLayer.h"

namespace corvane {
namespace {

constexpr unsigned kMsgDescription = 1237;
constexpr int kHelpContext = 700;
constexpr int kProbeSize = 50;

} // namespace

std::string TraceStatusText(int status)
{
    if (status == kEchoBufferTooSmall)
        return Message(11342);
    if (status == kEchoTimedOut)
        return Message(10004);
    if (status >= kEchoNetUnreachable && status <= kEchoSourceQuench)
        return Message(static_cast<unsigned>(status));
    return "unknown";
}

TraceModel::TraceModel(AppContext& app) : ToolModel(app, {"TraceRoute", kMsgDescription, kHelpContext, "Trace"})
{
    OptionSet& o = Options();
    // The window's spin range; the command line takes the same.
    o.Declare(NumberOption("hopCount", "&Maximum Hopcount:", "", 32, 0, 32767));
    o.Declare(NumberOption("timeout", "&Timeout (ms):", "", 5000, 0, 32767));
    o.Declare(FlagOption("resolve", "Resol&ve Addresses:", ""));
    ResultTable& t = EnableTable(ResultForm::Switchable);
    t.AddColumn("Hop", ColumnAlign::Right, 32);
    t.AddColumn("Avg", ColumnAlign::Right, 50);
    t.AddColumn("Diff", ColumnAlign::Right, 50);
    t.AddColumn("Address", ColumnAlign::Left, 100);
    t.AddColumn("Host Name", ColumnAlign::Left, 100);
    t.AddColumn("Status", ColumnAlign::Left, 100);
    t.SetColumnHidden(kHostNameColumn, true);
    ShowList(true);   // the table is the first view
}

EchoJob TraceModel::BuildJob(const std::string& host, int timeout, int hops) const
{
    EchoJob job;
    job.lineWindow = OutputWindow();
    job.outputWindow = OutputWindow();
    job.statusWindow = StatusWindow();
    job.pageWindow = PageWindow();
    job.hostText = host.substr(0, kHostTextMax);
    job.timeout = timeout;
    job.count = hops;
    job.probeSize = kProbeSize;
    job.resolveNames = m_resolve ? 1 : 0;
    job.runState = RunStateRef();
    job.backEnd = App().rawSock;
    return job;
}

void TraceModel::ClampOptions()
{
    TraceOptions t{int(Options().Number("hopCount")), int(Options().Number("timeout"))};
    const TraceOptions given = t;
    ClampTraceOptions(t);
    AdjustNumber("timeout", t.timeout, "the shortest the page waits");
    AdjustNumber("hopCount", t.hops, t.hops > given.hops ? "the fewest the page tries"
                                                         : "the most the page tries: the hop travels in 8 bits");
}

bool TraceModel::StartJob()
{
    OptionSet& o = Options();
    Table()->Clear();
    m_resolve = o.Flag("resolve");
    Table()->SetColumnHidden(kHostNameColumn, !m_resolve);
    m_previousRoundTrip = 0;
    const std::string host = ValidHost();
    if (host.empty())
        return false;
    EmitToolEvent(kStripReset);
    ClampOptions();
    const TraceOptions t{int(o.Number("hopCount")), int(o.Number("timeout"))};
    if (host != m_lastHost) {
        SaveHostHistory(host);
        m_lastHost = host;
    }
    BeginJob("TraceRoute " + host);
    // The raw back-ends report no hops to the page: only "reached" can fail the run.
    SetOutcome(App().rawSock == 0 ? JobOutcome::Failed : JobOutcome::None);
    AppendOutput(OutputWindow(), FormatPrintf("Trace %s; Start time %s\r\n", host.c_str(), LocalTimeText().c_str()));
    if (!StartTraceJob(BuildJob(host, t.timeout, t.hops))) {
        JobFailedToStart({});
        return false;
    }
    return true;
}

LRESULT TraceModel::OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TOOL_STEP) {
        OnHopNotice(reinterpret_cast<const TraceHopNotice*>(wParam), lParam);
        return 1;
    }
    if (msg == WM_TOOL_JOB) {
        if (wParam == 0 && lParam == 0) {
            SetBusy(true);
            EmitToolEvent(kStripReset);
        } else {
            const bool reached = (lParam & 0xFFFF) == 0;
            SetOutcome(reached ? JobOutcome::Answered : JobOutcome::Failed);
            EmitToolEvent(kTraceDone, reached);
            AppendOutput(OutputWindow(), FormatPrintf("End time %s\r\n", LocalTimeText().c_str()));
        }
        return 0;
    }
    return ToolModel::OnPageMessage(msg, wParam, lParam);
}

void TraceModel::OnHopNotice(const TraceHopNotice* notice, LPARAM lParam)
{
    const int outcome = static_cast<int>(lParam & 0xFFFF);
    if (outcome == 0)
        EmitToolEvent(kHopStarted);
    else
        EmitToolEvent(kHopDone, outcome == 1);
    if (notice && notice->reply && (lParam >> 16) != 0)
        AddHopRow(*notice);
}

void TraceModel::AddHopRow(const TraceHopNotice& notice)
{
    const EchoReply& reply = *notice.reply;
    std::vector<std::string> texts{std::to_string(Table()->RowCount() + 1), "", "", "", "", ""};
    const bool answered = reply.status == 0 || reply.status == kEchoTtlExpiredTransit;
    if (answered) {
        const auto roundTrip = static_cast<int32_t>(reply.roundTrip);
        texts[1] = std::to_string(roundTrip);
        texts[2] = std::to_string(roundTrip - m_previousRoundTrip);
        m_previousRoundTrip = roundTrip;
    } else {
        texts[kStatusColumn] = TraceStatusText(reply.status);
    }
    // A router that answered with an error is shown too, as the report shows it.
    if (reply.address.s_addr != 0) {
        texts[3] = DottedAddress(reply.address);
        if (m_resolve)
            texts[kHostNameColumn] = notice.name;
    }
    Table()->AddRow(std::move(texts));
}

} // namespace corvane
