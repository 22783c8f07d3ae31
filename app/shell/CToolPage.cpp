#include "CToolPage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include "platform/Messages.h"
#include "shell/BusyIndicator.h"
#include "shell/CFListCtrl.h"
#include "shell/HelpWindow.h"
#include "shell/MessageBox.h"
#include "shell/OutputPane.h"

namespace corvane {
namespace {

constexpr int kHistorySize = 150;
constexpr int kAutoStartMs = 1000;
constexpr unsigned kMsgReportView = 57666;
constexpr unsigned kMsgListView = 57667;

QString Msg(unsigned id) { return QString::fromStdString(Message(id)); }

std::string Utf8(const QString& s) { return s.toStdString(); }

} // namespace

CToolPage::CToolPage(AppContext& app, const QString& caption, unsigned descriptionId, int helpContext,
                     bool hasHost, QWidget* parent)
    : QWidget(parent), m_app(app), m_caption(caption), m_helpContext(helpContext)
{
    setObjectName(caption);
    if (descriptionId != 0)
        m_description = Msg(descriptionId);
    BuildCommonControls(hasHost);
    m_pageWindow = RegisterWindow([this](unsigned msg, WPARAM w, LPARAM l) { return OnPageMessage(msg, w, l); });
    m_statusWindow = RegisterWindow([this](unsigned msg, WPARAM, LPARAM l) -> LRESULT {
        if (msg == WM_SETTEXT)
            SetStatusText(QString::fromUtf8(reinterpret_cast<const char*>(l)));
        return 0;
    });
    m_autoStartTimer.setInterval(kAutoStartMs);
    connect(&m_autoStartTimer, &QTimer::timeout, this, &CToolPage::OnAutoStartTick);
}

CToolPage::~CToolPage()
{
    // A running worker sees the stop request and finds its windows gone.
    if (m_runState->load() == kRunBusy && m_initialised)
        m_runState->store(kRunStop);
    UnregisterWindow(m_pageWindow);
    UnregisterWindow(m_statusWindow);
    StopAnimation();
}

void CToolPage::BuildCommonControls(bool hasHost)
{
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    if (hasHost) {
        auto* label = m_hostLabel = new QLabel("&Host Name or IP Address:", this);
        label->setObjectName("hostLabel");
        m_host = new QComboBox(this);
        m_host->setObjectName("host");
        m_host->setEditable(true);
        m_host->setInsertPolicy(QComboBox::NoInsert);
        m_host->setMaxVisibleItems(20);
        label->setBuddy(m_host);
        top->addWidget(label);
        top->addWidget(m_host, 1);
    } else {
        top->addStretch(1);
    }
    m_start = new QPushButton(Msg(m_startCaptionId), this);
    m_start->setObjectName("start");
    m_start->setDefault(true);
    m_clear = new QPushButton("&Clear", this);
    m_clear->setObjectName("clear");
    m_help = new QPushButton("&Help", this);
    m_help->setObjectName("help");
    m_busy = new BusyIndicator(this);
    for (QWidget* w : {static_cast<QWidget*>(m_start), static_cast<QWidget*>(m_clear),
                       static_cast<QWidget*>(m_help), static_cast<QWidget*>(m_busy)})
        top->addWidget(w);
    root->addLayout(top);

    m_options = new QGridLayout;
    m_options->setColumnStretch(1, 1);
    root->addLayout(m_options);

    m_status = new QLabel(this);
    m_status->setObjectName("status");
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    root->addWidget(m_status);

    m_outputArea = new QVBoxLayout;
    m_output = new OutputPane(this);
    m_outputArea->addWidget(m_output, 1);
    root->addLayout(m_outputArea, 1);

    connect(m_start, &QPushButton::clicked, this, &CToolPage::StartOrStop);
    connect(m_clear, &QPushButton::clicked, this, &CToolPage::Clear);
    connect(m_help, &QPushButton::clicked, this, &CToolPage::OpenHelp);
}

QLabel* CToolPage::AddOption(int row, int column, const QString& label, QWidget* control)
{
    auto* l = new QLabel(label, this);
    l->setBuddy(control);
    if (!control->objectName().isEmpty())
        l->setObjectName(control->objectName() + "Label");
    m_options->addWidget(l, row, column * 2);
    m_options->addWidget(control, row, column * 2 + 1);
    return l;
}

void CToolPage::SetHostLabel(const QString& text)
{
    if (m_hostLabel)
        m_hostLabel->setText(text);
}

void CToolPage::SetStartCaptionIds(unsigned startId, unsigned stopId)
{
    m_startCaptionId = startId;
    m_stopCaptionId = stopId;
    RefreshStartCaption();
}

std::string CToolPage::GetValidHost(const std::string& text)
{
    const QString trimmed = QString::fromStdString(text).trimmed();
    if (trimmed.isEmpty() || trimmed == "0.0.0.0") {
        ShowMessage(this, Msg(57728));
        return {};
    }
    return Utf8(trimmed);
}

void CToolPage::StartAnimation()
{
    if (m_busy)
        m_busy->Start();
}

void CToolPage::StopAnimation()
{
    if (m_busy)
        m_busy->Stop();
}

void CToolPage::EnsureInitialised()
{
    if (m_initialised)
        return;
    m_initialised = true;
    InitPage();
    m_runState->store(kRunIdle);
    RefreshStartCaption();
    if (!m_presetHost.isEmpty() && m_host) {
        m_host->setEditText(m_presetHost);
        m_autoStart = true;
    }
}

void CToolPage::Activated()
{
    EnsureInitialised();
    if (!m_description.isEmpty())
        emit statusBarText(m_description);
    if (m_autoStart)
        m_autoStartTimer.start();
}

void CToolPage::SetPresetHost(const QString& host)
{
    m_presetHost = host.trimmed();
    if (m_initialised && m_host && !m_presetHost.isEmpty()) {
        m_host->setEditText(m_presetHost);
        m_autoStart = true;
    }
}

void CToolPage::CancelAutoStart()
{
    m_autoStart = false;
    m_autoStartTimer.stop();
}

void CToolPage::OnAutoStartTick()
{
    m_autoStartTimer.stop();
    if (!m_autoStart)
        return;
    m_autoStart = false;
    StartOrStop();
}

void CToolPage::StartOrStop()
{
    EnsureInitialised();
    if (m_runState->load() == kRunIdle) {
        m_lastStartRan = StartJob();
        return;
    }
    m_runState->store(kRunStop);
}

void CToolPage::BeginJob(const QString& printTitle)
{
    m_runState->store(kRunBusy);
    m_printTitle = printTitle;
    RefreshStartCaption();
}

void CToolPage::JobFailedToStart(const QString& message)
{
    SetStatusText(message);
    m_runState->store(kRunIdle);
    RefreshStartCaption();
    StopAnimation();
}

void CToolPage::SetStatusText(const QString& text) { m_status->setText(text); }

void CToolPage::RefreshStartCaption()
{
    m_start->setText(Msg(m_runState->load() == kRunIdle ? m_startCaptionId : m_stopCaptionId));
}

LRESULT CToolPage::OnPageMessage(unsigned msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_TOOL_STATE:
        RefreshStartCaption();
        if (m_runState->load() == kRunIdle) {
            StopAnimation();
            emit jobEnded();
        }
        break;
    case WM_TOOL_JOB:
        if (wParam == 0) {
            StartAnimation();
            emit jobStarted();
        } else if (wParam == 255) {
            StopAnimation();
        }
        break;
    default:
        break;
    }
    return 0;
}

QWidget* CToolPage::OutputControl() const
{
    return m_resultListShown ? static_cast<QWidget*>(m_resultList) : m_output;
}

CFListCtrl* CToolPage::AddResultList(QPushButton* viewButton)
{
    m_resultList = new CFListCtrl(this);
    m_resultList->hide();
    m_outputArea->addWidget(m_resultList, 1);
    m_viewButton = viewButton;
    m_viewButton->setText(Msg(kMsgReportView));
    connect(m_viewButton, &QPushButton::clicked, this, &CToolPage::ToggleView);
    return m_resultList;
}

void CToolPage::ShowResultList(bool show)
{
    if (!m_resultList)
        return;
    m_resultListShown = show;
    m_output->setVisible(!show);
    m_resultList->setVisible(show);
    m_viewButton->setText(Msg(show ? kMsgListView : kMsgReportView));
}

void CToolPage::Clear() { m_output->ClearAll(); }

WindowHandle CToolPage::OutputWindow() const { return m_output ? m_output->Window() : 0; }

void CToolPage::OpenHelp() { ShowHelp(this, m_helpContext); }

// ---- host history ------------------------------------------------------------

void CToolPage::LoadHostHistory(const QString& section, const QString& prefix)
{
    if (!m_host)
        return;
    const QString current = m_host->currentText();
    m_host->clear();
    AppendHistory(m_host, section, prefix.isEmpty() ? Msg(444) : prefix);
    if (m_host->count() > 0)
        m_host->setCurrentIndex(0);
    else
        m_host->setEditText(current);
}

void CToolPage::SaveHostHistory(const QString& text, const QString& section, const QString& prefix)
{
    if (m_host)
        SaveHistory(m_host, text, section, prefix.isEmpty() ? Msg(444) : prefix);
}

void CToolPage::AppendHistory(QComboBox* box, const QString& section, const QString& prefix)
{
    const QString stack = Msg(481);
    for (int i = 0; i < kHistorySize; ++i) {
        const QString v = QString::fromStdString(
            Settings().GetString(Utf8(section), Utf8(prefix + QString::number(i))));
        if (!v.isEmpty() && v.compare(stack, Qt::CaseInsensitive) != 0)
            box->addItem(v);
    }
}

void CToolPage::SaveHistory(QComboBox* box, const QString& text, const QString& section, const QString& prefix)
{
    if (text.isEmpty())
        return;
    for (int pass = 0; pass < 2; ++pass) {
        const int found = box->findText(text, Qt::MatchFixedString);   // exact, any case
        if (found >= 0)
            box->removeItem(found);
    }
    box->insertItem(0, text);
    for (int i = 0; i < kHistorySize && i < box->count(); ++i) {
        const QString item = box->itemText(i);
        if (!item.isEmpty())
            Settings().WriteString(Utf8(section), Utf8(prefix + QString::number(i)), Utf8(item));
    }
    box->setCurrentIndex(0);
    box->setEditText(text);
}

// ---- settings ------------------------------------------------------------------

int CToolPage::ReadInt(const char* section, const char* entry, int def) const
{
    return Settings().GetInt(section, entry, def);
}

QString CToolPage::ReadString(const char* section, const char* entry, const QString& def) const
{
    return QString::fromStdString(Settings().GetString(section, entry, Utf8(def)));
}

void CToolPage::WriteInt(const char* section, const char* entry, int value)
{
    Settings().WriteInt(section, entry, value);
}

void CToolPage::WriteString(const char* section, const char* entry, const QString& value)
{
    Settings().WriteString(section, entry, Utf8(value));
}

} // namespace corvane
