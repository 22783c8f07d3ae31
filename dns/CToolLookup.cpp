#include "CToolLookup.h"

#include <QGridLayout>
#include <QSignalBlocker>
#include "DnsResolver.h"
#include "DnsTables.h"
#include "SystemNameServers.h"
#include "platform/HostLookup.h"
#include "platform/Messages.h"

namespace corvane {

namespace {

constexpr const char* kSection = "Lookup";
constexpr const char* kServerPrefix = "DNS";
constexpr unsigned kStackId = 481;   // "(stack)"

struct TypeEntry {
    const char* text;
    int code;
};
constexpr TypeEntry kServerTypes[] = {
    {"A (address from name)", kLookupA},        {"ALL (all applicable information)", kLookupALL},
    {"CNAME (change name)", kLookupCNAME},      {"HINFO (host information)", kLookupHINFO},
    {"MX (mail exchanger)", kLookupMX},         {"NS (name servers)", kLookupNS},
    {"PTR (name from address)", kLookupPTR},    {"SOA (start of authority)", kLookupSOA},
    {"ZONE (zone listing)", kLookupZone},
};
constexpr TypeEntry kStackTypes[] = {{"A (address from name)", kLookupA}, {"PTR (name from address)", kLookupPTR}};

QString StackText() { return QString::fromStdString(Message(kStackId)); }

bool IsStack(const QString& server) { return server.compare(StackText(), Qt::CaseInsensitive) == 0; }

} // namespace

CToolLookup::CToolLookup(AppContext& app, QWidget* parent) : CToolPage(app, "Lookup", 1233, 800, true, parent)
{
    SetHostLabel("Name or IP Address:");
    m_server = new QComboBox(this);
    m_server->setObjectName("server");
    m_server->setEditable(true);
    m_server->setInsertPolicy(QComboBox::NoInsert);
    m_type = new QComboBox(this);
    m_type->setObjectName("queryType");
    m_verbose = new QCheckBox("Verbose", this);
    m_verbose->setObjectName("verbose");
    AddOption(0, 0, "DNS Server: ", m_server);
    AddOption(1, 0, "Query Type: ", m_type);
    OptionsLayout()->addWidget(m_verbose, 1, 2);

    connect(m_server, &QComboBox::currentIndexChanged, this, [this] { SyncTypeList(m_server->currentText()); });
    connect(m_server, &QComboBox::editTextChanged, this, &CToolLookup::SyncTypeList);
}

void CToolLookup::InitPage()
{
    {
        QSignalBlocker block(m_server);
        m_server->addItem(StackText());
        m_server->setCurrentIndex(0);
    }
    FillTypeList(true);
    LoadHostHistory(kSection);
    LoadServerHistory();
    AddNameServers(ReadSystemNameServers());
    m_server->setCurrentIndex(m_server->count() > 1 ? 1 : 0);
    SyncTypeList(m_server->currentText());
}

void CToolLookup::AddNameServers(const std::vector<std::string>& servers)
{
    for (const auto& s : servers) {
        const QString server = QString::fromStdString(s);
        if (!server.isEmpty() && m_server->findText(server, Qt::MatchFixedString) < 0)
            m_server->addItem(server);
    }
}

void CToolLookup::FillTypeList(bool stackList)
{
    m_type->clear();
    const auto add = [this](const auto& entries) {
        for (const auto& e : entries)
            m_type->addItem(e.text, e.code);
    };
    if (stackList)
        add(kStackTypes);
    else
        add(kServerTypes);
    m_type->setCurrentIndex(0);
    m_stackList = stackList;
}

void CToolLookup::SyncTypeList(const QString& server)
{
    const bool stack = IsStack(server);
    if (stack != m_stackList)
        FillTypeList(stack);
}

// The server list keeps its own history under the prefix "DNS".
void CToolLookup::LoadServerHistory() { AppendHistory(m_server, kSection, kServerPrefix); }

void CToolLookup::SaveServerHistory(const QString& server)
{
    QSignalBlocker block(m_server);   // the type chosen stays chosen
    SaveHistory(m_server, server, kSection, kServerPrefix);
}

bool CToolLookup::StartJob()
{
    StartAnimation();
    const std::string name = GetValidHost(HostBox()->currentText().toStdString());
    if (name.empty()) {
        StopAnimation();
        return false;
    }
    const QString server = m_server->currentText().trimmed();
    if (name != m_lastHost) {
        SaveHostHistory(QString::fromStdString(name), kSection);
        m_lastHost = name;
    }
    const QString title = QString("Lookup %1").arg(QString::fromStdString(name));
    if (server.isEmpty() || IsStack(server)) {
        SetPrintTitle(title);
        ReportHostEntry(name, OutputWindow(), StatusWindow());
        StopAnimation();
        return true;   // done at once: no worker needed
    }
    const int type = m_type->currentData().toInt();
    SaveServerHistory(server);
    BeginJob(title);
    LookupJob job;
    job.page = PageWindow();
    job.output = OutputWindow();
    job.server = server.toStdString();
    job.name = name;
    job.type = type;
    job.verbose = m_verbose->isChecked();
    job.timeoutMs = kLookupTimeoutMs;
    job.runState = RunStateRef();
    if (!StartLookupJob(std::move(job))) {
        JobFailedToStart(QString());
        return false;
    }
    return true;
}

LRESULT CToolLookup::OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_TOOL_JOB)
        return CToolPage::OnPageMessage(msg, wParam, lParam);
    // The resolver's start (0) and end (-1) notices: the caption follows the run state.
    if (wParam == 0)
        CToolPage::OnPageMessage(msg, wParam, lParam);
    else
        StopAnimation();
    RefreshStartCaption();
    return 0;
}

} // namespace corvane
