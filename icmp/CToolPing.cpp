#include "CToolPing.h"

#include <QGridLayout>
#include <QLocale>
#include <QVBoxLayout>
#include <ctime>
#include "EchoEngine.h"
#include "PageOptions.h"
#include "gfx/CPingGfx.h"
#include "platform/Messages.h"
#include "platform/Output.h"
#include "shell/OutputPane.h"

namespace corvane {
namespace {

constexpr const char* kSection = "Ping";
constexpr int kSpinMax = 32767;
constexpr unsigned kMsgDescription = 1235;
constexpr int kHelpContext = 600;
constexpr unsigned kMsgFirstHeading = 57708;
constexpr unsigned kMsgPrintTitle = 57713;
constexpr unsigned kMsgStartLine = 57714;
constexpr unsigned kMsgSuccess = 57715;
constexpr unsigned kMsgFailure = 57716;
constexpr unsigned kMsgEndLine = 57717;

QString Msg(unsigned id) { return QString::fromStdString(Message(id)); }

// The locale's number format without decimals ("16,383").
QString LocaleNumber(long long n) { return QLocale().toString(n); }

QString StatusColumn(int status)
{
    if (status == 0)
        return Msg(kMsgSuccess);
    if (status > 0 && HasMessage(static_cast<unsigned>(status)))
        return QString("%1 - %2").arg(Msg(kMsgFailure), Msg(static_cast<unsigned>(status)));
    return QString("%1 - %2").arg(Msg(kMsgFailure)).arg(status);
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

CToolPing::CToolPing(AppContext& app, QWidget* parent)
    : CToolPage(app, "Ping", kMsgDescription, kHelpContext, true, parent)
{
    m_graph = new CPingGfx(this);
    m_graph->setObjectName("pingGraph");
    OptionsLayout()->addWidget(m_graph, 0, 0, 2, 1);
    m_count = AddNumberOption(0, 1, "Count:", "count", 0);
    m_delay = AddNumberOption(0, 2, "Delay (sec):", "delay", 0);
    m_size = AddNumberOption(1, 1, "Size:", "size", 1);
    m_timeout = AddNumberOption(1, 2, "Timeout (ms):", "timeout", 1);
    m_toggle = new QPushButton(this);
    m_toggle->setObjectName("viewToggle");
    OptionsLayout()->addWidget(m_toggle, 0, 7);

    m_list = AddResultList(m_toggle);
    const CFListCtrl::Align aligns[] = {CFListCtrl::Align::Right, CFListCtrl::Align::Left, CFListCtrl::Align::Right,
                                        CFListCtrl::Align::Right, CFListCtrl::Align::Left};
    const int widths[] = {32, 100, 50, 50, 100};
    for (int c = 0; c < 5; ++c)
        m_list->AddColumn(c, kMsgFirstHeading + static_cast<unsigned>(c), aligns[c], widths[c]);

    connect(HostBox(), &QComboBox::editTextChanged, this, &CToolPing::ResetGraph);
    connect(HostBox(), &QComboBox::currentIndexChanged, this, &CToolPing::ResetGraph);
}

QSpinBox* CToolPing::AddNumberOption(int row, int column, const QString& label, const char* name, int low)
{
    auto* spin = new QSpinBox(this);
    spin->setObjectName(name);
    spin->setRange(low, kSpinMax);
    // Each option takes a label and a control: the graph holds grid columns 0 and 1.
    AddOption(row, column, label, spin);
    return spin;
}

void CToolPing::InitPage()
{
    m_size->setValue(ReadInt(kSection, "PktSize", 50));
    m_count->setValue(ReadInt(kSection, "PktCount", 5));
    m_timeout->setValue(ReadInt(kSection, "Timeout", 5000));
    m_delay->setValue(ReadInt(kSection, "Delay", 1));
    LoadHostHistory(kSection);
}

void CToolPing::ResetGraph()
{
    m_graph->Reset();
    m_lastResultOk = 0;
}

bool CToolPing::StartJob()
{
    m_list->DeleteAllItems();
    PingOptions o{m_size->value(), m_count->value(), m_timeout->value(), m_delay->value()};
    ClampPingOptions(o);
    WriteInt(kSection, "PktSize", o.size);
    WriteInt(kSection, "PktCount", o.count);
    WriteInt(kSection, "Timeout", o.timeout);
    WriteInt(kSection, "Delay", o.delay);
    ResetGraph();
    m_size->setValue(o.size);
    m_count->setValue(o.count);
    m_timeout->setValue(o.timeout);
    m_delay->setValue(o.delay);

    const std::string host = GetValidHost(HostBox()->currentText().toStdString());
    if (host.empty())
        return false;
    if (QString::fromStdString(host) != PresetHost())
        SaveHostHistory(QString::fromStdString(host), kSection);
    BeginJob(QString::fromStdString(FormatMessage(kMsgPrintTitle, host.c_str())));
    AppendOutput(OutputWindow(), FormatMessage(kMsgStartLine, host.c_str(), unsigned(o.count), unsigned(o.timeout),
                                               unsigned(o.size), unsigned(o.delay), LocalTimeText().c_str()));
    if (!StartPingJob(host, o.size, o.count, o.timeout, StatusWindow(), OutputWindow(), 0, PageWindow(),
                      RunStateRef(), App().rawSock, o.delay)) {
        RefreshStartCaption();
        return false;
    }
    return true;
}

LRESULT CToolPing::OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_TOOL_JOB:
        if (wParam == 0) {
            ResetGraph();
        } else if (wParam == 255) {
            m_graph->Finish(m_lastResultOk != 0);
            AppendOutput(OutputWindow(), FormatMessage(kMsgEndLine, LocalTimeText().c_str()));
        }
        break;
    case WM_TOOL_STEP:
        m_graph->BeginProbe(static_cast<unsigned>(lParam >> 16));
        return 1;
    case WM_TOOL_RESULT:
        if (wParam)
            AddResultRow(*reinterpret_cast<const EchoJob*>(wParam));
        return 1;
    default:
        break;
    }
    return CToolPage::OnPageMessage(msg, wParam, lParam);
}

void CToolPing::AddResultRow(const EchoJob& job)
{
    const int status = job.statusResult ? *job.statusResult : kEchoCannotRun;
    const uint32_t roundTrip = job.roundTripResult ? *job.roundTripResult : 0;
    m_list->AddRow({QString::number(m_list->RowCount() + 1),
                    QString::fromStdString(DottedAddress(job.target.sin_addr)), LocaleNumber(job.dataSize),
                    LocaleNumber(roundTrip), StatusColumn(status)});
    m_lastResultOk = status == 0;
    m_graph->EndProbe(m_lastResultOk != 0);
}

void CToolPing::Clear()
{
    CToolPage::Clear();
    m_list->DeleteAllItems();
}

} // namespace corvane
