#pragma once
// The state and logic of one tool, with no widget: option values, host and
// history, run state, job start, the handling of its page messages, output
// text, result rows and status text. A page is a view over it; the command
// line runs it alone.
//
// A tool derives from it and:
// - declares its options in the constructor (Options().Declare); the host box
//   is the option "host" when the tool has one;
// - may adjust itself once settings are read (InitModel);
// - implements StartJob: read and clamp the options, SaveOptions(), take the
//   host with ValidHost(), BeginJob(), append its start line, start the worker
//   with PageWindow(), OutputWindow(), StatusWindow() and RunStateRef();
// - handles its page messages in OnPageMessage and calls the base for the
//   rest. The base turns WM_TOOL_STATE into RunStateChanged (and, when the run
//   state is idle, ends the busy indicator and reports JobEnded). It does
//   nothing with WM_TOOL_JOB: each tool gives (0, x) and (255, x) its own
//   meaning and calls SetBusy itself;
// - tells how the job went with SetOutcome (the command line's exit status);
// - may close its sockets on Stop (OnStopRequested) and wait for its worker
//   when the window closes (OnClose).
#include <memory>
#include <string>
#include <vector>
#include "AppContext.h"
#include "OptionSet.h"
#include "ResultTable.h"
#include "platform/Output.h"
#include "platform/PageMessages.h"
#include "platform/Worker.h"

namespace corvane {

struct ToolInfo {
    std::string caption;          // tab text and --page name
    unsigned descriptionId = 0;   // status-bar text (0: none)
    int helpContext = 0;          // anchor in the help
    std::string section;          // settings section
    bool hasHost = true;
    std::string hostLabel = "Host Name or IP &Address:";
    unsigned startCaptionId = 322;   // "&Start"
    unsigned stopCaptionId = 321;    // "&Stop"
};

// How a page shows its results.
enum class ResultForm {
    Report,       // the output pane only
    Switchable,   // output pane or list, with a button to switch
    ListOnly,     // the list only
};

enum class JobOutcome { None, Answered, Failed };

class ModelListener {
public:
    virtual ~ModelListener() = default;
    virtual void RunStateChanged() {}
    virtual void BusyChanged(bool) {}
    virtual void StatusChanged() {}
    virtual void OptionChanged(const std::string&) {}
    virtual void OutputChanged() {}
    virtual void FormChanged() {}
    virtual void ShowMessage(const std::string&) {}
    virtual void ToolEvent(int, long long, long long) {}   // a tool's own notice to its view
    virtual void JobEnded() {}
};

class ToolModel {
public:
    ToolModel(AppContext& app, ToolInfo info);
    virtual ~ToolModel();
    ToolModel(const ToolModel&) = delete;
    ToolModel& operator=(const ToolModel&) = delete;

    const ToolInfo& Info() const { return m_info; }
    std::string Description() const;
    AppContext& App() const { return m_app; }
    Profile& Settings() const { return m_app.profile; }
    void AddListener(ModelListener* l);
    void RemoveListener(ModelListener* l);

    OptionSet& Options() { return m_options; }
    const OptionSet& Options() const { return m_options; }
    std::string HostText() const { return m_options.Text(kHostOption); }
    void SetHostText(const std::string& text) { m_options.SetText(kHostOption, text); }

    // Settings, histories and the idle state; once, before the first start.
    void Initialise();
    bool IsInitialised() const { return m_initialised; }
    // The host to run on: the page starts itself when next activated.
    void SetPresetHost(const std::string& host);
    const std::string& PresetHost() const { return m_presetHost; }
    bool AutoStartPending() const { return m_autoStart; }
    void CancelAutoStart() { m_autoStart = false; }
    // A second preset for tools that take one besides the host (what to ask
    // for); PresetValueName says what it is, empty when the tool takes none.
    virtual std::string PresetValueName() const { return {}; }
    void SetPresetValue(const std::string& value) { m_presetValue = value; }
    const std::string& PresetValue() const { return m_presetValue; }

    // False for a tool whose page only shows what it found when it was set up.
    virtual bool HasJob() const { return true; }
    // Start/Stop: idle → StartJob(); busy → stop request. True when a job started.
    bool StartOrStop();
    // Busy → stop requested, in one step: a worker ending meanwhile keeps idle.
    void RequestStop();
    // The window is closing: stop, and wait as long as the tool needs to.
    virtual void OnClose();
    int RunStateValue() const { return m_runState->load(); }
    const RunStatePtr& RunStateRef() const { return m_runState; }
    bool JobRunning() const { return RunStateValue() != kRunIdle; }
    bool LastStartRan() const { return m_lastStartRan; }
    JobOutcome Outcome() const { return m_outcome; }
    bool Busy() const { return m_busy; }
    std::string StartCaption() const;

    WindowHandle PageWindow() const { return m_pageWindow; }
    WindowHandle OutputWindow() const { return m_outputWindow; }
    WindowHandle StatusWindow() const { return m_statusWindow; }
    const std::shared_ptr<OutputBuffer>& Output() const { return m_output; }
    const std::string& StatusText() const { return m_status; }
    const std::string& PrintTitle() const { return m_printTitle; }
    // Empties the output, the list and the status line.
    virtual void Clear();

    ResultTable* Table() { return m_table.get(); }
    const ResultTable* Table() const { return m_table.get(); }
    ResultForm Form() const { return m_form; }
    bool ListShown() const { return m_listShown; }
    void ShowList(bool show);
    virtual void OnHeaderClicked(int) {}
    // Items the tool adds to a row's menu, and what choosing one does.
    virtual std::vector<std::string> RowMenuItems(int) const { return {}; }
    virtual void OnRowMenuItem(int, int) {}

    static constexpr const char* kHostOption = "host";

protected:
    virtual void InitModel() {}
    // An option's value or list changed (before the views hear of it).
    virtual void OnOptionChanged(const std::string&) {}
    // True when the tool ran: a worker was started, or the work was done at once.
    virtual bool StartJob() = 0;
    virtual void OnStopRequested() {}
    virtual LRESULT OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam);

    // Trimmed host; empty (after telling the user) when blank or "0.0.0.0".
    std::string ValidHost() { return ValidHost(HostText()); }
    // The same check for a host typed in another box (a server).
    std::string ValidHost(const std::string& text);
    // Puts `host` on top of the host history (tools decide whether a host is recorded).
    void SaveHostHistory(const std::string& host);
    void SaveOptions() { m_options.Save(Settings(), m_info.section); }
    void BeginJob(const std::string& printTitle);
    void JobFailedToStart(const std::string& message);
    void SetPrintTitle(const std::string& title) { m_printTitle = title; }
    void SetStatusText(const std::string& text);
    void SetBusy(bool busy);
    void SetOutcome(JobOutcome outcome) { m_outcome = outcome; }
    void ShowMessage(const std::string& text);
    void EmitToolEvent(int event, long long a = 0, long long b = 0);
    ResultTable& EnableTable(ResultForm form);

    template <typename F> void Notify(F f)
    {
        const auto listeners = m_listeners;
        for (ModelListener* l : listeners)
            f(*l);
    }

private:
    AppContext& m_app;
    ToolInfo m_info;
    OptionSet m_options;
    std::vector<ModelListener*> m_listeners;
    std::string m_presetHost;
    std::string m_presetValue;
    std::string m_lastSavedHost;
    std::string m_status;
    std::string m_printTitle;
    bool m_initialised = false;
    bool m_autoStart = false;
    bool m_lastStartRan = false;
    bool m_busy = false;
    JobOutcome m_outcome = JobOutcome::None;
    RunStatePtr m_runState = MakeRunState(kRunBusy);   // busy until initialised
    std::shared_ptr<OutputBuffer> m_output = std::make_shared<OutputBuffer>();
    WindowHandle m_pageWindow = 0;
    WindowHandle m_outputWindow = 0;
    WindowHandle m_statusWindow = 0;
    std::unique_ptr<ResultTable> m_table;
    ResultForm m_form = ResultForm::Report;
    bool m_listShown = false;
};

} // namespace corvane
