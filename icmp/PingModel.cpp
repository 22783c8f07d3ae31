#include "PingModel.h"

#include <climits>
#include <ctime>
#include "EchoEngine.h"
#include "PageOptions.h"
#include "model/LocaleNumber.h"
#include "platform/Messages.h"

namespace corvane {
namespace {

constexpr long long kSpinMax = 32767;

constexpr unsigned kMsgDescription = 1235;
constexpr int kHelpContext = 600;
constexpr unsigned kMsgFirstHeading = 57708;
constexpr unsigned kMsgPrintTitle = 57713;
constexpr unsigned kMsgStartLine = 57714;
constexpr unsigned kMsgSuccess = 57715;
constexpr unsigned kMsgFailure = 57716;
constexpr unsigned kMsgEndLine = 57717;

std::string StatusColumn(int status)
{
    if (status == 0)
        return Message(kMsgSuccess);
    if (status > 0 && HasMessage(static_cast<unsigned>(status)))
        return Message(kMsgFailure) + " - " + Message(static_cast<unsigned>(status));
    return Message(kMsgFailure) + " - " + std::to_string(status);
}

} // namespace

std::string LocalTimeText()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[128];
    size_t n = std::strftime(text, sizeof text, "%c", &local);
    return std::string(text, n);
}

PingModel::PingModel(AppContext& app) : ToolModel(app, {"Ping", kMsgDescription, kHelpContext, "Ping"})
{
    OptionSet& o = Options();
    // The window's spin ranges; the command line takes the same.
    o.Declare(NumberOption("count", "Co&unt:", "PktCount", 5, 0, kSpinMax));
    o.Declare(NumberOption("delay", "De&lay (sec):", "Delay", 1, 0, kSpinMax));
    o.Declare(NumberOption("size", "Si&ze:", "PktSize", 50, 0, kSpinMax));
    o.Declare(NumberOption("timeout", "&Timeout (ms):", "Timeout", 5000, 0, kSpinMax));
    ResultTable& t = EnableTable(ResultForm::Switchable);
    const ColumnAlign aligns[] = {ColumnAlign::Right, ColumnAlign::Left, ColumnAlign::Right, ColumnAlign::Right,
                                  ColumnAlign::Left};
    for (unsigned c = 0; c < 5; ++c)
        t.AddColumn(Message(kMsgFirstHeading + c), aligns[c], 60);
}

void PingModel::ClampOptions()
{
    const OptionSet& o = Options();
    PingOptions p{int(o.Number("size")), int(o.Number("count")), int(o.Number("timeout")), int(o.Number("delay"))};
    const PingOptions given = p;
    ClampPingOptions(p);
    const bool many = p.count > 1000;
    AdjustNumber("count", p.count, "0 asks for as many as the page sends");
    AdjustNumber("size", p.size,
                 many && given.size > 256 ? "the largest for more than 1000 echoes"
                 : p.size > given.size    ? "the smallest the page sends"
                                          : "the largest the page sends");
    AdjustNumber("delay", p.delay, "the least for more than 1000 echoes");
    AdjustNumber("timeout", p.timeout, "the shortest the page waits");
}

bool PingModel::StartJob()
{
    OptionSet& o = Options();
    Table()->Clear();
    ClampOptions();
    PingOptions p{int(o.Number("size")), int(o.Number("count")), int(o.Number("timeout")), int(o.Number("delay"))};
    SaveOptions();
    m_lastResultOk = false;
    m_answers = 0;
    EmitToolEvent(kGraphReset);

    const std::string host = ValidHost();
    if (host.empty())
        return false;
    if (host != PresetHost())
        SaveHostHistory(host);
    BeginJob(FormatMessage(kMsgPrintTitle, host.c_str()));
    AppendOutput(OutputWindow(), FormatMessage(kMsgStartLine, host.c_str(), unsigned(p.count), unsigned(p.timeout),
                                               unsigned(p.size), unsigned(p.delay), LocalTimeText().c_str()));
    if (!StartPingJob(host, p.size, p.count, p.timeout, StatusWindow(), OutputWindow(), 0, PageWindow(),
                      RunStateRef(), App().rawSock, p.delay)) {
        JobFailedToStart({});
        return false;
    }
    return true;
}

LRESULT PingModel::OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_TOOL_JOB:
        if (wParam == 0) {
            m_lastResultOk = false;
            SetBusy(true);
            EmitToolEvent(kGraphReset);
        } else if (wParam == 255) {
            EmitToolEvent(kGraphFinish, m_lastResultOk);
            AppendOutput(OutputWindow(), FormatMessage(kMsgEndLine, LocalTimeText().c_str()));
        }
        return 0;
    case WM_TOOL_STEP:
        EmitToolEvent(kGraphProbe, static_cast<long long>(lParam >> 16));
        return 1;
    case WM_TOOL_RESULT:
        if (wParam)
            AddResultRow(*reinterpret_cast<const EchoJob*>(wParam));
        return 1;
    case WM_TOOL_STATE:
        if (RunStateValue() == kRunIdle)
            SetOutcome(m_answers > 0 ? JobOutcome::Answered : JobOutcome::Failed);
        break;
    default:
        break;
    }
    return ToolModel::OnPageMessage(msg, wParam, lParam);
}

void PingModel::AddResultRow(const EchoJob& job)
{
    const int status = job.statusResult ? *job.statusResult : kEchoCannotRun;
    const uint32_t roundTrip = job.roundTripResult ? *job.roundTripResult : 0;
    ResultTable& t = *Table();
    t.AddRow({std::to_string(t.RowCount() + 1), DottedAddress(job.target.sin_addr), LocaleNumber(job.dataSize),
              LocaleNumber(roundTrip), StatusColumn(status)});
    m_lastResultOk = status == 0;
    if (m_lastResultOk)
        ++m_answers;
    EmitToolEvent(kGraphResult, m_lastResultOk);
}

} // namespace corvane
