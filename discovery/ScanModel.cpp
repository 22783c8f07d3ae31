#include "ScanModel.h"

#include "ScanRangeText.h"
#include "ScanSweep.h"
#include "platform/Messages.h"

namespace corvane {
namespace {

constexpr unsigned kMsgDescription = 1236;
constexpr int kHelpContext = 1200;
constexpr unsigned kMsgPrintTitle = 3202;
constexpr unsigned kMsgRangeOrder = 3203;
constexpr int kLeastTimeoutMs = 200;

struct ServiceBox {
    const char* name;
    const char* label;
    unsigned flag;
};
constexpr ServiceBox kServiceBoxes[] = {
    {"dns", "DNS ", kScanDns},      {"echo", "Echo", kScanEcho},    {"ftp", "FTP ", kScanFtp},
    {"gopher", "Gopher ", kScanGopher}, {"http", "HTTP ", kScanHttp}, {"nntp", "NNTP", kScanNntp},
    {"pop3", "POP3 ", kScanPop3},   {"time", "Time", kScanTime},    {"smtp", "SMTP ", kScanSmtp},
    {"imap4", "IMap4", kScanImap4}, {"snmp", "SNMP", kScanSnmp},
};

// A box that "Scan Ports" turns off (the port fields follow it the other way).
OptionDeclaration ServiceMode(OptionDeclaration d)
{
    d.enabledBy = "!ports";
    return d;
}

OptionDeclaration PortField(const char* name, const char* label, long long def)
{
    OptionDeclaration d = NumberOption(name, label, name, def, 0, 65535);
    d.enabledBy = "ports";
    return d;
}

} // namespace

ScanModel::ScanModel(AppContext& app)
    : ToolModel(app, {"Scan", kMsgDescription, kHelpContext, "Scan", false})
{
    OptionSet& o = Options();
    o.Declare(TextOption("start", "Start Address:", ""));
    o.Declare(TextOption("end", "End Address:", ""));
    o.Declare(NumberOption("timeout", "Timeout: (ms) ", "Timeout", 300, 0, 99999));
    o.Declare(ServiceMode(FlagOption("resolve", "Resolve Names", "")));
    for (const ServiceBox& b : kServiceBoxes)
        o.Declare(ServiceMode(FlagOption(b.name, b.label, "")));
    o.Declare(ServiceMode(FlagOption("allip", "All IP", "", true)));
    o.Declare(FlagOption("ports", "Scan Ports", ""));
    o.Declare(PortField("Port1", "", 1));
    o.Declare(PortField("Port2", "to ", 127));
    o.Declare(FlagOption("slow", "Slow Network ", ""));
    ResultTable& t = EnableTable(ResultForm::ListOnly);
    t.AddColumn("", ColumnAlign::Left, 400);
    t.SetRowsFinalWhenAdded(false);
    EnableSecondPane();
}

void ScanModel::InitModel()
{
    if (!Options().Text("start").empty())
        return;
    const ScanRange r = DefaultScanRange();
    Options().SetText("start", StartText(r));
    Options().SetText("end", EndText(r));
}

void ScanModel::ClampOptions()
{
    if (Options().Number("timeout") < kLeastTimeoutMs)
        AdjustNumber("timeout", kLeastTimeoutMs);
}

bool ScanModel::ReadFields(ScanRange& range)
{
    OptionSet& o = Options();
    Settings().WriteInt("Scan", "Port1", int(o.Number("Port1")));
    Settings().WriteInt("Scan", "Port2", int(o.Number("Port2")));
    const TypedRange typed = ParseTypedRange(o.Text("start"), o.Text("end"));
    if (!RangeInOrder(typed)) {
        ShowMessage(Message(kMsgRangeOrder));
        return false;
    }
    range = ClampedRange(typed);
    o.SetText("start", StartText(range));
    o.SetText("end", EndText(range));
    ClampOptions();
    Settings().WriteInt("Scan", "Timeout", int(o.Number("timeout")));
    return true;
}

unsigned ScanModel::RequestFlags() const
{
    const OptionSet& o = Options();
    unsigned flags = 0;
    for (const ServiceBox& b : kServiceBoxes)
        flags |= o.Flag(b.name) ? b.flag : 0;
    flags |= o.Flag("allip") ? unsigned(kScanAllIp) : 0;
    flags |= o.Flag("ports") ? unsigned(kScanPorts) : 0;
    return flags;
}

bool ScanModel::StartJob()
{
    ScanRange range;
    if (!ReadFields(range))
        return false;
    const OptionSet& o = Options();
    ScanRequest r;
    r.range = range;
    r.flags = RequestFlags();
    r.option = o.Flag("resolve") ? kScanResolveNames : 0;
    r.timeoutMs = int(o.Number("timeout"));
    r.slowNetwork = o.Flag("slow");
    r.firstPort = int(o.Number("Port1"));
    r.lastPort = int(o.Number("Port2"));
    r.backEnd = App().rawSock;
    r.page = PageWindow();
    r.status = StatusWindow();
    const std::string start = StartText(range);
    const std::string end = FormatPrintf("%u.%u.%s", range.start[0], range.start[1], EndText(range).c_str());
    BeginJob(FormatMessage(kMsgPrintTitle, start.c_str(), end.c_str()));
    r.runState = RunStateRef();
    SetBusy(true);
    ShowView(ShownView::List);
    if (!StartScan(r)) {
        JobFailedToStart(StatusText());
        return false;
    }
    return true;
}

void ScanModel::OnStartWhileBusy()
{
    ScanRange range;
    if (ReadFields(range))
        RequestStop();
}

LRESULT ScanModel::OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kScanLine && lParam) {
        AddLine(reinterpret_cast<const char*>(lParam));
        return 0;
    }
    if (msg == WM_TOOL_JOB && wParam == 255) {
        SetBusy(false);
        ShowResultText();
        SetOutcome(JobOutcome::Answered);
        return 0;
    }
    return ToolModel::OnPageMessage(msg, wParam, lParam);
}

void ScanModel::AddLine(const std::string& line)
{
    ResultTable& t = *Table();
    const std::string key = LineKey(line);
    for (int r = 0; r < t.RowCount(); ++r)
        if (LineKey(t.Text(r, 0)) == key) {
            t.RemoveRow(r);
            break;
        }
    t.InsertSorted(TableRow{{line}}, [](const TableRow& a, const TableRow& b) { return a.texts[0] < b.texts[0]; });
}

void ScanModel::ShowResultText()
{
    SecondOutput()->Clear();
    std::string text;
    for (int r = 0; r < Table()->RowCount(); ++r)
        text += Table()->Text(r, 0) + "\r\n";
    AppendOutputRaw(SecondOutputWindow(), text);
    ShowView(ShownView::SecondPane);
}

} // namespace corvane
