#include "CToolTrace.h"

#include <arpa/inet.h>
#include <QGridLayout>
#include <QVBoxLayout>
#include "CToolPing.h"
#include "HostResolve.h"
#include "PageOptions.h"
#include "TraceWorker.h"
#include "gfx/CTraceGfx.h"
#include "platform/Messages.h"
#include "platform/Output.h"
#include "shell/OutputPane.h"

namespace corvane {
namespace {

constexpr const char* kSection = "Trace";
constexpr unsigned kMsgDescription = 1237;
constexpr int kHelpContext = 700;
constexpr int kHostNameColumn = 4;
constexpr int kStatusColumn = 5;
constexpr int kProbeSize = 50;

QString Msg(unsigned id) { return QString::fromStdString(Message(id)); }

} // namespace

QString TraceStatusText(int status)
{
    if (status == kEchoBufferTooSmall)
        return Msg(11342);
    if (status == kEchoTimedOut)
        return Msg(10004);
    if ((status >= kEchoNetUnreachable && status <= kEchoSourceQuench))
        return Msg(static_cast<unsigned>(status));
    return "unknown";
}

CToolTrace::CToolTrace(AppContext& app, QWidget* parent)
    : CToolPage(app, "TraceRoute", kMsgDescription, kHelpContext, true, parent)
{
    m_strip = new CTraceGfx(this);
    m_strip->setObjectName("hopStrip");
    OptionsLayout()->addWidget(m_strip, 0, 0, 1, 6);
    m_hops = new QLineEdit("32", this);
    m_hops->setObjectName("hopCount");
    AddOption(1, 0, "Maximum Hopcount:", m_hops);
    m_timeout = new QSpinBox(this);
    m_timeout->setObjectName("timeout");
    m_timeout->setRange(0, 32767);
    m_timeout->setValue(5000);
    AddOption(1, 1, "Timeout (ms):", m_timeout);
    m_resolveBox = new QCheckBox("Resolve Addresses:", this);
    m_resolveBox->setObjectName("resolve");
    OptionsLayout()->addWidget(m_resolveBox, 1, 4);
    m_view = new QPushButton(this);
    m_view->setObjectName("viewToggle");
    OptionsLayout()->addWidget(m_view, 1, 5);

    m_table = AddResultList(m_view);
    using A = CFListCtrl::Align;
    m_table->AddColumn(0, "Hop", A::Right, 32);
    m_table->AddColumn(1, "Avg", A::Right, 50);
    m_table->AddColumn(2, "Diff", A::Right, 50);
    m_table->AddColumn(3, "Address", A::Left, 100);
    m_table->AddColumn(kHostNameColumn, "Host Name", A::Left, 100);
    m_table->AddColumn(kStatusColumn, "Status", A::Left, 100);
    ShowResultList(true);   // the table is the first view

    connect(HostBox(), &QComboBox::editTextChanged, m_strip, &CTraceGfx::Reset);
    connect(HostBox(), &QComboBox::currentIndexChanged, m_strip, &CTraceGfx::Reset);
}

void CToolTrace::InitPage()
{
    LoadHostHistory(kSection);
}

EchoJob CToolTrace::BuildJob(const std::string& host, int timeout, int hops) const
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

bool CToolTrace::StartJob()
{
    m_table->DeleteAllItems();
    m_resolve = m_resolveBox->isChecked();
    m_table->setColumnHidden(kHostNameColumn, !m_resolve);
    if (m_resolve)
        m_table->setColumnWidth(kHostNameColumn, 100);
    m_previousRoundTrip = 0;
    const QString typed = HostBox()->currentText();
    const std::string host = GetValidHost(typed.toStdString());
    if (host.empty())
        return false;
    m_strip->Reset();
    TraceOptions o{m_hops->text().toInt(), m_timeout->value()};
    ClampTraceOptions(o);
    m_timeout->setValue(o.timeout);
    m_hops->setText(QString::number(o.hops));
    if (host != m_lastHost) {
        SaveHostHistory(QString::fromStdString(host), kSection);
        m_lastHost = host;
    }
    BeginJob(QString("TraceRoute %1").arg(QString::fromStdString(host)));
    AppendOutput(OutputWindow(), FormatPrintf("Trace %s; Start time %s\r\n", host.c_str(), LocalTimeText().c_str()));
    if (!StartTraceJob(BuildJob(host, o.timeout, o.hops))) {
        RefreshStartCaption();
        return false;
    }
    return true;
}

LRESULT CToolTrace::OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TOOL_STEP) {
        OnHopNotice(reinterpret_cast<const EchoReply*>(wParam), lParam);
        return 1;
    }
    if (msg == WM_TOOL_JOB) {
        if (wParam == 0 && lParam == 0) {
            m_strip->Reset();
        } else {
            m_strip->TraceDone((lParam & 0xFFFF) == 0);
            AppendOutput(OutputWindow(), FormatPrintf("End time %s\r\n", LocalTimeText().c_str()));
        }
    }
    return CToolPage::OnPageMessage(msg, wParam, lParam);
}

void CToolTrace::OnHopNotice(const EchoReply* reply, LPARAM lParam)
{
    const int outcome = static_cast<int>(lParam & 0xFFFF);
    if (outcome == 0)
        m_strip->HopStarted();
    else
        m_strip->HopDone(outcome == 1);
    if (reply && (lParam >> 16) != 0)
        AddHopRow(*reply);
}

void CToolTrace::AddHopRow(const EchoReply& reply)
{
    // The row is complete when added: the command line prints it as it appears.
    QStringList texts{QString::number(m_table->RowCount() + 1), "", "", "", "", ""};
    if (reply.status == 0 || reply.status == kEchoTtlExpiredTransit) {
        const auto roundTrip = static_cast<int32_t>(reply.roundTrip);
        texts[1] = QString::number(roundTrip);
        texts[2] = QString::number(roundTrip - m_previousRoundTrip);
        texts[3] = QString::fromStdString(DottedAddress(reply.address));
        if (m_resolve)
            texts[kHostNameColumn] = QString::fromStdString(ReverseName(reply.address));
        m_previousRoundTrip = roundTrip;
    } else {
        texts[kStatusColumn] = TraceStatusText(reply.status);
    }
    m_table->AddRow(texts);
}

void CToolTrace::Clear()
{
    CToolPage::Clear();
    m_table->DeleteAllItems();
}

} // namespace corvane
