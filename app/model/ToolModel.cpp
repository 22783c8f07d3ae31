#include "ToolModel.h"

#include <algorithm>
#include "platform/Messages.h"

namespace corvane {
namespace {

constexpr unsigned kMsgHostRequired = 57728;
constexpr unsigned kMsgHistoryPrefix = 444;   // "Name"
constexpr unsigned kMsgStack = 481;           // "(stack)"

std::string Trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

} // namespace

ToolModel::ToolModel(AppContext& app, ToolInfo info) : m_app(app), m_info(std::move(info))
{
    if (m_info.hasHost)
        m_options.Declare(HistoryOption(kHostOption, m_info.hostLabel, Message(kMsgHistoryPrefix)));
    m_options.SetChangeHook([this](const std::string& name) {
        OnOptionChanged(name);
        Notify([&](ModelListener& l) { l.OptionChanged(name); });
    });
    m_pageWindow = RegisterWindow([this](unsigned msg, WPARAM w, LPARAM l) { return OnPageMessage(msg, w, l); });
    m_statusWindow = RegisterWindow([this](unsigned msg, WPARAM, LPARAM l) -> LRESULT {
        if (msg == WM_SETTEXT)
            SetStatusText(reinterpret_cast<const char*>(l));
        return 0;
    });
    m_outputWindow = RegisterOutputPane(m_output, [this] { Notify([](ModelListener& l) { l.OutputChanged(); }); });
}

ToolModel::~ToolModel()
{
    // A running worker sees the stop request and finds its windows gone.
    if (m_initialised)
        RequestStop();
    UnregisterWindow(m_pageWindow);
    UnregisterWindow(m_statusWindow);
    UnregisterOutputPane(m_outputWindow);
}

std::string ToolModel::Description() const
{
    return m_info.descriptionId ? Message(m_info.descriptionId) : std::string();
}

void ToolModel::AddListener(ModelListener* l) { m_listeners.push_back(l); }

void ToolModel::RemoveListener(ModelListener* l)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), l), m_listeners.end());
}

void ToolModel::Initialise()
{
    if (m_initialised)
        return;
    m_initialised = true;
    m_options.Load(Settings(), m_info.section, Message(kMsgStack));
    if (m_info.hasHost)
        m_options.NotifyHistoryChanged(kHostOption);
    InitModel();
    m_runState->store(kRunIdle);
    Notify([](ModelListener& l) { l.RunStateChanged(); });
    SetPresetHost(m_presetHost);
}

void ToolModel::SetPresetHost(const std::string& host)
{
    m_presetHost = Trimmed(host);
    if (m_initialised && m_info.hasHost && !m_presetHost.empty()) {
        SetHostText(m_presetHost);
        m_autoStart = true;
    }
}

bool ToolModel::StartOrStop()
{
    Initialise();
    if (m_runState->load() == kRunIdle) {
        m_outcome = JobOutcome::None;
        m_lastStartRan = StartJob();
        return m_lastStartRan;
    }
    RequestStop();
    return false;
}

void ToolModel::RequestStop()
{
    int expected = kRunBusy;
    if (!m_runState->compare_exchange_strong(expected, kRunStop))
        return;
    OnStopRequested();
    Notify([](ModelListener& l) { l.RunStateChanged(); });
}

void ToolModel::OnClose() { RequestStop(); }

std::string ToolModel::StartCaption() const
{
    return Message(RunStateValue() == kRunIdle ? m_info.startCaptionId : m_info.stopCaptionId);
}

void ToolModel::Clear()
{
    m_output->Clear();
    Notify([](ModelListener& l) { l.OutputChanged(); });
    if (m_table)
        m_table->Clear();
    SetStatusText({});
}

void ToolModel::ShowList(bool show)
{
    if (!m_table || m_form == ResultForm::Report)
        show = false;
    if (m_form == ResultForm::ListOnly)
        show = true;
    if (show == m_listShown)
        return;
    m_listShown = show;
    Notify([](ModelListener& l) { l.FormChanged(); });
}

LRESULT ToolModel::OnPageMessage(unsigned msg, WPARAM, LPARAM)
{
    if (msg != WM_TOOL_STATE)
        return 0;
    Notify([](ModelListener& l) { l.RunStateChanged(); });
    if (m_runState->load() == kRunIdle) {
        SetBusy(false);
        Notify([](ModelListener& l) { l.JobEnded(); });
    }
    return 0;
}

std::string ToolModel::ValidHost(const std::string& text)
{
    const std::string host = Trimmed(text);
    if (host.empty() || host == "0.0.0.0") {
        ShowMessage(Message(kMsgHostRequired));
        return {};
    }
    return host;
}

void ToolModel::SaveHostHistory(const std::string& host)
{
    m_options.History(kHostOption).Save(Settings(), m_info.section, Message(kMsgHistoryPrefix), host);
    m_options.NotifyHistoryChanged(kHostOption);
    SetHostText(host);
}

void ToolModel::BeginJob(const std::string& printTitle)
{
    m_runState->store(kRunBusy);
    m_printTitle = printTitle;
    Notify([](ModelListener& l) { l.RunStateChanged(); });
}

void ToolModel::JobFailedToStart(const std::string& message)
{
    if (!message.empty())
        SetStatusText(message);
    m_runState->store(kRunIdle);
    SetBusy(false);
    m_outcome = JobOutcome::Failed;
    Notify([](ModelListener& l) { l.RunStateChanged(); });
}

void ToolModel::SetStatusText(const std::string& text)
{
    m_status = text;
    Notify([](ModelListener& l) { l.StatusChanged(); });
}

void ToolModel::SetBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Notify([busy](ModelListener& l) { l.BusyChanged(busy); });
}

void ToolModel::ShowMessage(const std::string& text)
{
    Notify([&](ModelListener& l) { l.ShowMessage(text); });
}

void ToolModel::EmitToolEvent(int event, long long a, long long b)
{
    Notify([=](ModelListener& l) { l.ToolEvent(event, a, b); });
}

ResultTable& ToolModel::EnableTable(ResultForm form)
{
    m_table = std::make_unique<ResultTable>();
    m_form = form;
    m_listShown = form == ResultForm::ListOnly;
    return *m_table;
}

} // namespace corvane
