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
//   when the window closes (OnClose);
// - may clamp its options in ClampOptions with AdjustNumber: the base calls it
//   once the settings are read (so every box shows what Start will use), the
//   tool calls it again at the start of StartJob (the command line then says
//   on standard error what it changed);
// - may take a press of Start while its job runs (OnStartWhileBusy), give
//   WM_TOOL_STATE a meaning of its own (handle it without calling the base,
//   then call FinishJob when the job has ended), run timers (StartTimer: they
//   tick on the window thread), and show other result forms: a form of
//   fields and lists (EnableFields), a second output pane (EnableSecondPane)
//   or a tree (EnableTree).
//
// Job end: a worker sends WM_TOOL_JOB (255, …) while the run state is still
// busy, then sets it idle and sends WM_TOOL_STATE. A Start pressed between
// the two starts a new job that the late WM_TOOL_STATE leaves alone.
#include <memory>
#include <string>
#include <vector>
#include <set>
#include "AppContext.h"
#include "FieldForm.h"
#include "OptionSet.h"
#include "ResultTable.h"
#include "ResultTree.h"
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
    std::string hostHistoryPrefix;   // empty: "Name" (Name0..Name149)
    int statusLines = 1;             // 1 or 2 one-line status controls
    size_t hostMaxLength = 255;      // the host box's limit; longer history entries are dropped
};

// How a page shows its results.
enum class ResultForm {
    Report,       // the output pane only
    Switchable,   // output pane or list, with a button to switch
    ListOnly,     // the list only
    FieldsSwitchable,   // a form of fields and lists, or the output pane
};

// What the page shows in its results area now.
enum class ShownView { Report, List, Fields, SecondPane, Tree };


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
    // Start changed a value the user gave ("Size 10 raised to 56 (…)").
    virtual void OptionAdjusted(const std::string&) {}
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
    void SetPresetValue(const std::string& value)
    {
        m_presetValue = value;
        OnPresetValue();
    }
    const std::string& PresetValue() const { return m_presetValue; }

    // False for a tool whose page only shows what it found when it was set up.
    virtual bool HasJob() const { return true; }
    // Start/Stop: idle → StartJob(); busy → OnStartWhileBusy(). True when a job started.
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
    WindowHandle StatusWindow(int line = 0) const { return line == 1 ? m_statusWindow2 : m_statusWindow; }
    const std::shared_ptr<OutputBuffer>& Output() const { return m_output; }
    // For a run without a view (the command line): appends to the panes tell
    // no listener, so a worker writing line by line never wakes the loop.
    void UnwatchOutput();
    const std::string& StatusText(int line = 0) const { return line == 1 ? m_status2 : m_status; }
    // The second output pane (0 / null unless the tool enabled it).
    WindowHandle SecondOutputWindow() const { return m_secondWindow; }
    const std::shared_ptr<OutputBuffer>& SecondOutput() const { return m_secondOutput; }
    const std::string& PrintTitle() const { return m_printTitle; }
    // Empties the output, the list and the status line.
    virtual void Clear();

    ResultTable* Table() { return m_table.get(); }
    const ResultTable* Table() const { return m_table.get(); }
    ResultForm Form() const { return m_form; }
    ShownView Shown() const { return m_shown; }
    void ShowView(ShownView view);
    bool ListShown() const { return m_shown == ShownView::List; }
    // The view button's other view: the list, or the form of fields.
    bool AlternateShown() const { return m_shown == ShownView::List || m_shown == ShownView::Fields; }
    void ShowList(bool show);
    // The view button's caption while the alternate view is (or is not) shown.
    virtual std::string ViewButtonCaption(bool alternateShown) const;
    virtual void OnHeaderClicked(int) {}
    // A row's menu: by default the list's own Copy (and Mail, when the table
    // has a mail column); a tool may give its own items in its own order.
    virtual std::vector<RowMenuItem> RowMenuItems(int row) const;
    virtual void OnRowMenuItem(int, int) {}
    // A double-click on a row (the list mails first when it has a mail column).
    virtual void OnRowActivated(int) {}
    // The Delete key on a row.
    virtual void OnRowDeleteKey(int) {}

    FieldForm* Fields() { return m_fields.get(); }
    const FieldForm* Fields() const { return m_fields.get(); }
    ResultTree* Tree() { return m_tree.get(); }
    const ResultTree* Tree() const { return m_tree.get(); }
    // A node of the tree was chosen (double-click or Enter).
    virtual void OnTreeItemChosen(int) {}

    static constexpr const char* kHostOption = "host";

protected:
    virtual void InitModel() {}
    // The second preset was handed in: the tool shows it where it belongs.
    virtual void OnPresetValue() {}
    // Brings the options into the ranges Start uses, with AdjustNumber.
    virtual void ClampOptions() {}
    // Sets a number option to `value`; when that changes what was there,
    // listeners hear "<Label> <old> raised/lowered to <value> <reason>".
    void AdjustNumber(const std::string& name, long long value, const std::string& reason = {});
    // A press of Start while the job runs: by default a stop request.
    virtual void OnStartWhileBusy() { RequestStop(); }
    // The job has ended (for tools that give WM_TOOL_STATE their own meaning).
    void FinishJob();
    // A periodic timer on the window thread, stopped at the latest with the model.
    int StartTimer(int periodMs, std::function<void()> tick);
    void StopTimer(int id);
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
    void SetStatusText(const std::string& text, int line = 0);
    void SetBusy(bool busy);
    void SetOutcome(JobOutcome outcome) { m_outcome = outcome; }
    void ShowMessage(const std::string& text);
    void EmitToolEvent(int event, long long a = 0, long long b = 0);
    ResultTable& EnableTable(ResultForm form);
    FieldForm& EnableFields();        // with ResultForm::FieldsSwitchable; shown first
    void EnableSecondPane();
    ResultTree& EnableTree();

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
    std::string m_status2;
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
    WindowHandle m_statusWindow2 = 0;
    std::shared_ptr<OutputBuffer> m_secondOutput;
    WindowHandle m_secondWindow = 0;
    std::unique_ptr<ResultTable> m_table;
    std::unique_ptr<FieldForm> m_fields;
    std::unique_ptr<ResultTree> m_tree;
    ResultForm m_form = ResultForm::Report;
    ShownView m_shown = ShownView::Report;
    std::set<int> m_timers;
    bool m_clampingQuietly = false;
};

} // namespace corvane
