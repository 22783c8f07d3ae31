#pragma once
// Base of every tool page: host box with history, Start/Stop with the run
// state behind it, Clear and Help, busy indicator, status line, output pane,
// automatic start, and the page-message window that workers send to.
//
// A tool derives from it, adds its option controls in its constructor (to
// OptionsLayout(); each control with an objectName and a QLabel buddy so the
// command line can find it by label), reads its settings in InitPage(), and
// implements StartJob(): read + clamp options, save them, then start its
// worker with the handles below. Workers report only through page messages
// (OnPageMessage on the UI thread) and AppendOutput/SetWindowText.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <string>
#include "platform/PageMessages.h"
#include "platform/Worker.h"
#include "shell/AppContext.h"

class QGridLayout;
class QVBoxLayout;

namespace corvane {

class CToolSheet;
class OutputPane;
class CFListCtrl;
class BusyIndicator;

class CToolPage : public QWidget {
    Q_OBJECT
public:
    // caption: the tab text; descriptionId: status-bar text (message id, 0 = none);
    // helpContext: anchor number in the help; hasHost: the page has the host box.
    CToolPage(AppContext& app, const QString& caption, unsigned descriptionId, int helpContext,
              bool hasHost = true, QWidget* parent = nullptr);
    ~CToolPage() override;

    QString Caption() const { return m_caption; }
    int HelpContext() const { return m_helpContext; }
    QString Description() const { return m_description; }
    QString PrintTitle() const { return m_printTitle; }

    virtual void SetSheet(CToolSheet* sheet) { m_sheet = sheet; }
    CToolSheet* Sheet() const { return m_sheet; }
    // Trimmed host; empty (after telling the user) when blank or "0.0.0.0".
    virtual std::string GetValidHost(const std::string& text);
    void StartAnimation();
    void StopAnimation();

    // Dialog initialisation: runs once, before the page is first shown (or
    // before a command-line start). Tools override InitPage, not this.
    void EnsureInitialised();
    bool IsInitialised() const { return m_initialised; }
    // Page activation: status-bar text and the automatic-start timer.
    void Activated();
    // The host to run on when the page is next activated.
    void SetPresetHost(const QString& host);
    QString PresetHost() const { return m_presetHost; }
    // The command line starts the job itself instead of waiting for the timer.
    void CancelAutoStart();

    // Start/Stop: idle → StartJob(); busy → stop request.
    void StartOrStop();
    int RunStateValue() const { return m_runState->load(); }
    const RunStatePtr& RunStateRef() const { return m_runState; }
    bool JobRunning() const { return RunStateValue() != kRunIdle; }
    // Whether the last Start ran the tool (command line: exit status).
    bool LastStartRan() const { return m_lastStartRan; }

    // Copy, Select All and Print act on this control: the output pane, or
    // the result list when that is the visible form.
    virtual QWidget* OutputControl() const;

    // Pages with a result list beside the output pane show one or the other;
    // the view button's caption names the form it switches to.
    CFListCtrl* ResultList() const { return m_resultList; }
    bool ResultListShown() const { return m_resultListShown; }
    void ShowResultList(bool show);
    void ToggleView() { ShowResultList(!m_resultListShown); }
    virtual void Clear();

    WindowHandle PageWindow() const { return m_pageWindow; }
    WindowHandle OutputWindow() const;
    WindowHandle StatusWindow() const { return m_statusWindow; }

    QComboBox* HostBox() const { return m_host; }
    QPushButton* StartButton() const { return m_start; }
    OutputPane* Output() const { return m_output; }
    QLabel* StatusLine() const { return m_status; }
    AppContext& App() const { return m_app; }
    Profile& Settings() const { return m_app.profile; }

    // Host history of a settings section (entries prefix0..prefix149, newest
    // first; the prefix defaults to "Name"). Load replaces the host box's list.
    void LoadHostHistory(const QString& section, const QString& prefix = QString());
    void SaveHostHistory(const QString& text, const QString& section, const QString& prefix = QString());
    // The same history for any other box of the page: Append adds the stored
    // entries to what the box holds; Save puts `text` on top and writes the list.
    void AppendHistory(QComboBox* box, const QString& section, const QString& prefix);
    void SaveHistory(QComboBox* box, const QString& text, const QString& section, const QString& prefix);

signals:
    void jobStarted();
    void jobEnded();
    // The page wants its description (or a job's text) in the status bar.
    void statusBarText(const QString& text);

protected:
    virtual void InitPage() {}
    // Returns true when the tool ran: a worker was started (run state set to
    // busy by BeginJob), or the work was done at once on the UI thread.
    virtual bool StartJob() = 0;
    // Page messages from workers. The base handles WM_TOOL_STATE and the
    // busy indicator on WM_TOOL_JOB; tools call it for what they leave.
    virtual LRESULT OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam);

    // Called by StartJob implementations: marks the page busy and sets the print title.
    void BeginJob(const QString& printTitle);
    // Called when the job could not start after BeginJob: shows `message` in the
    // status line and returns to idle.
    void JobFailedToStart(const QString& message);
    void SetPrintTitle(const QString& title) { m_printTitle = title; }
    void SetStatusText(const QString& text);
    void RefreshStartCaption();

    // Adds the result list under the options (hidden) and the button that
    // switches views, captioned "&List View" / "&Report View".
    CFListCtrl* AddResultList(QPushButton* viewButton);

    // Layout pieces: options go between the host row and the output.
    QGridLayout* OptionsLayout() const { return m_options; }
    QVBoxLayout* OutputLayout() const { return m_outputArea; }
    // A labelled option row in OptionsLayout (label buddy = control).
    QLabel* AddOption(int row, int column, const QString& label, QWidget* control);
    // The host box's label ("&Host Name or IP Address:" unless the tool says otherwise).
    void SetHostLabel(const QString& text);
    // Start/Stop captions (asynchronous-socket tools use 11261/11266).
    void SetStartCaptionIds(unsigned startId, unsigned stopId);

    // Settings helpers for the tool's section.
    int ReadInt(const char* section, const char* entry, int def) const;
    QString ReadString(const char* section, const char* entry, const QString& def = QString()) const;
    void WriteInt(const char* section, const char* entry, int value);
    void WriteString(const char* section, const char* entry, const QString& value);

private:
    void BuildCommonControls(bool hasHost);
    void OnAutoStartTick();
    void OpenHelp();

    AppContext& m_app;
    QString m_caption;
    QString m_description;
    QString m_printTitle;
    QString m_presetHost;
    int m_helpContext;
    bool m_initialised = false;
    bool m_autoStart = false;
    bool m_lastStartRan = false;
    unsigned m_startCaptionId = 322;
    unsigned m_stopCaptionId = 321;
    RunStatePtr m_runState = MakeRunState(kRunBusy);   // 0 until initialised
    CToolSheet* m_sheet = nullptr;
    WindowHandle m_pageWindow = 0;
    WindowHandle m_statusWindow = 0;
    QLabel* m_hostLabel = nullptr;
    QComboBox* m_host = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_help = nullptr;
    BusyIndicator* m_busy = nullptr;
    QLabel* m_status = nullptr;
    QGridLayout* m_options = nullptr;
    QVBoxLayout* m_outputArea = nullptr;
    OutputPane* m_output = nullptr;
    CFListCtrl* m_resultList = nullptr;
    QPushButton* m_viewButton = nullptr;
    bool m_resultListShown = false;
    QTimer m_autoStartTimer;
};

} // namespace corvane
