#include "MeterModel.h"

#include "MeterWorker.h"
#include "PingModel.h"
#include "model/LocaleNumber.h"
#include "platform/Messages.h"

namespace corvane {
namespace {

constexpr long long kSpinMax = 32767;
constexpr unsigned kMsgDescription = 1241;
constexpr int kHelpContext = 1900;
constexpr unsigned kMsgNote = 3301;
constexpr unsigned kMsgFirstHeading = 3320;   // "Pkt" … "Status"
constexpr unsigned kMsgPrintTitle = 3302;
constexpr unsigned kMsgStartLine = 3303;
constexpr unsigned kMsgPacketLine = 3304;
constexpr unsigned kMsgRunning = 3305;
constexpr unsigned kMsgEndLine = 3306;
constexpr unsigned kMsgSummary = 3307;
constexpr unsigned kMsgSuccess = 3308;
constexpr unsigned kMsgReportView = 57666;
constexpr unsigned kMsgListView = 57667;

// A status line shows one line: the texts' own line end stays in the pane.
std::string OneLine(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace

MeterModel::MeterModel(AppContext& app) : ToolModel(app, {"Throughput", kMsgDescription, kHelpContext, "Meter"})
{
    OptionSet& o = Options();
    o.Declare(NumberOption("size", "Packet si&ze: ", "PktSize", 1024, 0, kSpinMax));
    o.Declare(NumberOption("count", "Packet co&unt:", "PktCount", 50, 0, kSpinMax));
    o.Declare(NumberOption("timeout", "&Timeout (ms):", "Timeout", 1000, 0, kSpinMax));
    o.Declare(NumberOption("delay", "Dela&y (ms): ", "Delay", 1000, 0, kSpinMax));
    o.Declare(FlagOption("tcp", "TCP", "UseTCP"));
    ResultTable& t = EnableTable(ResultForm::Switchable);
    const struct { ColumnAlign align; int width; } columns[] = {{ColumnAlign::Right, 32},  {ColumnAlign::Right, 75},
                                                                {ColumnAlign::Right, 75},  {ColumnAlign::Right, 75},
                                                                {ColumnAlign::Right, 125}, {ColumnAlign::Left, 100}};
    for (unsigned c = 0; c < 6; ++c)
        t.AddColumn(Message(kMsgFirstHeading + c), columns[c].align, columns[c].width);
    ShowView(ShownView::List);   // the list comes first
}

void MeterModel::ShowNote() { AppendOutput(OutputWindow(), Message(kMsgNote)); }

std::string MeterModel::ViewButtonCaption(bool listShown) const
{
    // The caption names the view being shown.
    return Message(listShown ? kMsgListView : kMsgReportView);
}

void MeterModel::ClampOptions()
{
    const OptionSet& o = Options();
    const long long size = o.Number("size");
    if (size > 16383 || size < 56)
        AdjustNumber("size", size > 16383 ? 16383 : 56);
    const long long count = o.Number("count");
    if (count > 100 || count < 1)
        AdjustNumber("count", count > 100 ? 100 : 10, count < 1 ? "no count sends 10" : "");
    if (o.Number("timeout") < 500)
        AdjustNumber("timeout", 500);
    if (o.Number("delay") < 100)
        AdjustNumber("delay", 100);
}

bool MeterModel::StartJob()
{
    Table()->Clear();
    const std::string typed = ValidHost();
    if (typed.empty())
        return false;
    ClampOptions();
    SaveOptions();
    SaveHostHistory(typed);
    const std::string host = HostText();
    if (host.empty())
        return false;
    const OptionSet& o = Options();
    MeterRun run;
    run.host = host;
    run.size = int(o.Number("size"));
    run.count = int(o.Number("count"));
    run.timeoutMs = int(o.Number("timeout"));
    run.delayMs = int(o.Number("delay"));
    run.useTcp = o.Flag("tcp");
    run.page = PageWindow();
    run.output = OutputWindow();
    m_stats.Reset();
    BeginJob(FormatMessage(kMsgPrintTitle, host.c_str()));
    run.runState = RunStateRef();
    AppendOutput(OutputWindow(), FormatMessage(kMsgStartLine, host.c_str(), unsigned(run.count),
                                               unsigned(run.size), unsigned(run.timeoutMs), unsigned(run.delayMs),
                                               LocalTimeText().c_str()));
    if (!StartMeter(run)) {
        JobFailedToStart(Message(11268));
        return false;
    }
    return true;
}

LRESULT MeterModel::OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_TOOL_STATE)
        return ToolModel::OnPageMessage(msg, wParam, lParam);
    if (wParam == 0 && lParam == 0)
        OnSeriesStarted();
    else if (wParam == kMeterFailed && lParam == kMeterEnd)
        OnEnded();
    else if (wParam == kMeterFailed)
        OnEchoFailed(int(lParam));
    else
        OnPacket(uint32_t(wParam), uint32_t(lParam));
    return 0;
}

void MeterModel::OnSeriesStarted()
{
    m_stats.Reset();
    SetStatusText({});
    SetBusy(true);
}

void MeterModel::OnPacket(uint32_t micros, uint32_t bytes)
{
    const PacketFigures f = m_stats.Add(micros, bytes);
    const std::string rate = RateText(uint32_t(f.rate));
    AppendOutput(OutputWindow(), FormatMessage(kMsgPacketLine, m_stats.Packets(), ' ', bytes, bytes, f.ms,
                                               f.hundredths, rate.c_str()));
    ResultTable& t = *Table();
    const std::string sent = LocaleNumber(bytes) + " B";
    t.AddRow({std::to_string(t.RowCount() + 1), sent, sent, FormatPrintf("%5u.%02u", f.ms, f.hundredths), rate,
              Message(kMsgSuccess)});
    SetStatusText(OneLine(FormatMessage(kMsgRunning, m_stats.TotalBytes() * 2u, m_stats.TotalMs(),
                                        RateText(m_stats.Average() * 8u).c_str())));
}

void MeterModel::OnEchoFailed(int status)
{
    ResultTable& t = *Table();
    t.AddRow({std::to_string(t.RowCount() + 1), "", "", "", "", ErrorText(status)});
}

void MeterModel::OnEnded()
{
    RunStateRef()->store(kRunIdle);
    AppendOutput(OutputWindow(), FormatMessage(kMsgEndLine, LocalTimeText().c_str()));
    const std::string average = m_stats.AverageText();
    const std::string median = RateText(m_stats.Median());
    const std::string summary = FormatMessage(kMsgSummary, m_stats.Packets(), m_stats.TotalBytes() * 2u,
                                              m_stats.TotalMs(), average.c_str(), median.c_str());
    SetStatusText(OneLine(summary));
    AppendOutput(OutputWindow(), summary);
    SetOutcome(m_stats.Packets() > 0 ? JobOutcome::Answered : JobOutcome::Failed);
    FinishJob();
}

} // namespace corvane
