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
    if (m_info.hostHistoryPrefix.empty())
        m_info.hostHistoryPrefix = Message(kMsgHistoryPrefix);
    if (m_info.hasHost) {
        OptionDeclaration host = HistoryOption(kHostOption, m_info.hostLabel, m_info.hostHistoryPrefix);
        host.maxLength = m_info.hostMaxLength;
        m_options.Declare(std::move(host));
    }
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
    if (m_info.statusLines > 1)
        m_statusWindow2 = RegisterWindow([this](unsigned msg, WPARAM, LPARAM l) -> LRESULT {
            if (msg == WM_SETTEXT)
                SetStatusText(reinterpret_cast<const char*>(l), 1);
            return 0;
        });
    m_outputWindow = RegisterOutputPane(m_output, [this] { Notify([](ModelListener& l) { l.OutputChanged(); }); });
}

ToolModel::~ToolModel()
{
    // A running worker sees the stop request and finds its windows gone.
    if (m_initialised)
        RequestStop();
    for (int id : m_timers)
        m_app.Timers().Stop(id);
    UnregisterWindow(m_pageWindow);
    UnregisterWindow(m_statusWindow);
    if (m_statusWindow2)
        UnregisterWindow(m_statusWindow2);
    UnregisterOutputPane(m_outputWindow);
    if (m_secondWindow)
        UnregisterOutputPane(m_secondWindow);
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
    InitModel();
    // The boxes show what Start will use; nobody typed these values, so no notice.
    m_clampingQuietly = true;
    ClampOptions();
    m_clampingQuietly = false;
    m_options.NotifyAllChanged();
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
    OnStartWhileBusy();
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
    if (m_secondOutput)
        m_secondOutput->Clear();
    Notify([](ModelListener& l) { l.OutputChanged(); });
    if (m_table)
        m_table->Clear();
    if (m_fields)
        m_fields->Clear();
    SetStatusText({});
    if (m_statusWindow2)
        SetStatusText({}, 1);
}

void ToolModel::ShowView(ShownView view)
{
    const bool possible = view == ShownView::Report ? m_form != ResultForm::ListOnly
                          : view == ShownView::List ? m_table != nullptr
                          : view == ShownView::Fields ? m_fields != nullptr
                          : view == ShownView::SecondPane ? m_secondOutput != nullptr
                                                           : m_tree != nullptr;
    if (!possible || view == m_shown)
        return;
    m_shown = view;
    Notify([](ModelListener& l) { l.FormChanged(); });
}

void ToolModel::ShowList(bool show)
{
    const ShownView alternate = m_form == ResultForm::FieldsSwitchable ? ShownView::Fields : ShownView::List;
    if (m_form == ResultForm::Report)
        return;
    if (m_form == ResultForm::ListOnly) {
        ShowView(ShownView::List);
        return;
    }
    ShowView(show ? alternate : ShownView::Report);
}

std::string ToolModel::ViewButtonCaption(bool alternateShown) const
{
    // The button names what it does. "L&ist": Ping's "De&lay" holds the L.
    return alternateShown ? "Show &Report" : "Show L&ist";
}

std::vector<RowMenuItem> ToolModel::RowMenuItems(int) const
{
    std::vector<RowMenuItem> items{{"Copy to clipboard...", kRowMenuCopy}};
    if (m_table && m_table->MailColumn() >= 0)
        items.push_back({"Mail to...", kRowMenuMail});
    return items;
}

LRESULT ToolModel::OnPageMessage(unsigned msg, WPARAM, LPARAM)
{
    if (msg != WM_TOOL_STATE)
        return 0;
    if (m_runState->load() == kRunIdle)
        FinishJob();
    else
        Notify([](ModelListener& l) { l.RunStateChanged(); });
    return 0;
}

void ToolModel::FinishJob()
{
    SetBusy(false);
    Notify([](ModelListener& l) { l.RunStateChanged(); });
    Notify([](ModelListener& l) { l.JobEnded(); });
}

void ToolModel::AdjustNumber(const std::string& name, long long value, const std::string& reason)
{
    const std::string before = m_options.Text(name);
    const long long old = m_options.Number(name);
    m_options.SetNumber(name, value);
    if (m_clampingQuietly || old == value)
        return;
    const OptionDeclaration* spec = m_options.Spec(name);
    const std::string label = spec ? PlainLabel(spec->label.empty() ? spec->name : spec->label) : name;
    std::string notice = label + " " + (before.empty() ? std::string("(empty)") : before) +
                         (value > old ? " raised to " : " lowered to ") + std::to_string(value);
    notice += reason.empty() ? (value > old ? " (the smallest the page takes)" : " (the largest the page takes)")
                             : " (" + reason + ")";
    Notify([&](ModelListener& l) { l.OptionAdjusted(notice); });
}

int ToolModel::StartTimer(int periodMs, std::function<void()> tick)
{
    const int id = m_app.Timers().Start(periodMs, std::move(tick));
    m_timers.insert(id);
    return id;
}

void ToolModel::StopTimer(int id)
{
    if (m_timers.erase(id))
        m_app.Timers().Stop(id);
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
    m_options.History(kHostOption).Save(Settings(), m_info.section, m_info.hostHistoryPrefix, host);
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

void ToolModel::SetStatusText(const std::string& text, int line)
{
    (line == 1 ? m_status2 : m_status) = text;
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
    m_shown = form == ResultForm::ListOnly ? ShownView::List : ShownView::Report;
    return *m_table;
}

FieldForm& ToolModel::EnableFields()
{
    m_fields = std::make_unique<FieldForm>();
    m_form = ResultForm::FieldsSwitchable;
    m_shown = ShownView::Fields;
    return *m_fields;
}

void ToolModel::EnableSecondPane()
{
    m_secondOutput = std::make_shared<OutputBuffer>();
    m_secondWindow =
        RegisterOutputPane(m_secondOutput, [this] { Notify([](ModelListener& l) { l.OutputChanged(); }); });
}

void ToolModel::UnwatchOutput()
{
    SetOutputPaneWatcher(m_outputWindow, nullptr);
    if (m_secondOutput)
        SetOutputPaneWatcher(m_secondWindow, nullptr);
}

ResultTree& ToolModel::EnableTree()
{
    m_tree = std::make_unique<ResultTree>();
    return *m_tree;
}

} // namespace corvane
