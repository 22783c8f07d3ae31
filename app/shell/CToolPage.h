#pragma once
// Base of every tool page: a view over the tool's model (ToolModel). It builds
// the common controls (host box with history, Start/Stop, Clear, Help, busy
// indicator, status line, output pane, and the result list with its switch
// button when the model has one), shows what the model holds and hands the
// user's actions to it.
//
// A tool's page derives from it, passes its model, and in its constructor
// places the model's options with AddOptionControl (each becomes a labelled
// control bound to the option), adds its own pictures, and reacts to the
// model's tool events in OnToolEvent. Everything else (settings, job start,
// page messages, rows) lives in the model.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "model/ToolModel.h"

class QGridLayout;
class QVBoxLayout;

namespace corvane {

class CToolSheet;
class OutputPane;
class CFListCtrl;
class BusyIndicator;
class OptionControl;
class FieldFormView;
class ResultTreeView;

class CToolPage : public QWidget, protected ModelListener {
    Q_OBJECT
public:
    CToolPage(std::unique_ptr<ToolModel> model, QWidget* parent = nullptr);
    ~CToolPage() override;

    ToolModel& Model() const { return *m_model; }
    QString Caption() const { return QString::fromStdString(m_model->Info().caption); }
    int HelpContext() const { return m_model->Info().helpContext; }
    QString Description() const { return QString::fromStdString(m_model->Description()); }
    QString PrintTitle() const { return QString::fromStdString(m_model->PrintTitle()); }

    virtual void SetSheet(CToolSheet* sheet) { m_sheet = sheet; }
    CToolSheet* Sheet() const { return m_sheet; }
    void StartAnimation();
    void StopAnimation();

    // Settings and histories read once, before the page is first shown (or
    // before a command-line start).
    void EnsureInitialised();
    bool IsInitialised() const { return m_model->IsInitialised(); }
    // Page activation: status-bar text and the automatic-start timer.
    void Activated();
    void SetPresetHost(const QString& host) { m_model->SetPresetHost(host.toStdString()); }
    QString PresetHost() const { return QString::fromStdString(m_model->PresetHost()); }
    void CancelAutoStart();

    void StartOrStop();
    int RunStateValue() const { return m_model->RunStateValue(); }
    const RunStatePtr& RunStateRef() const { return m_model->RunStateRef(); }
    bool JobRunning() const { return m_model->JobRunning(); }
    bool LastStartRan() const { return m_model->LastStartRan(); }

    // Copy, Select All and Print act on this control: the output pane, or
    // the result list when that is the visible form.
    virtual QWidget* OutputControl() const;
    CFListCtrl* ResultList() const { return m_resultList; }
    bool ResultListShown() const { return m_model->ListShown(); }
    void ShowResultList(bool show) { m_model->ShowList(show); }
    // The view button: the report, or the list (or form of fields).
    void ToggleView() { m_model->ShowList(!m_model->AlternateShown()); }
    void Clear() { m_model->Clear(); }

    WindowHandle PageWindow() const { return m_model->PageWindow(); }
    WindowHandle OutputWindow() const { return m_model->OutputWindow(); }
    WindowHandle StatusWindow() const { return m_model->StatusWindow(); }

    QComboBox* HostBox() const { return m_host; }
    QPushButton* StartButton() const { return m_start; }
    OutputPane* Output() const { return m_output; }
    QLabel* StatusLine(int line = 0) const { return line == 1 ? m_status2 : m_status; }
    OutputPane* SecondOutput() const { return m_secondOutput; }
    FieldFormView* FieldsView() const { return m_fieldsView; }
    ResultTreeView* TreeView() const { return m_treeView; }
    // The control bound to option `name` (nullptr when the page has none).
    QWidget* OptionWidget(const std::string& name) const;

signals:
    void jobStarted();
    void jobEnded();
    // The page wants its description (or a job's text) in the status bar.
    void statusBarText(const QString& text);

protected:
    // Places the control of option `name` (and its label) at grid row/column
    // pair `column` of the options area (label in 2 × column, control after it).
    QWidget* AddOptionControl(const std::string& name, int row, int column, int span = 1);
    QGridLayout* OptionsLayout() const { return m_options; }
    QVBoxLayout* OutputLayout() const { return m_outputArea; }
    // The button that switches between report and list (Switchable models).
    QPushButton* ViewButton() const { return m_viewButton; }
    virtual void OnToolEvent(int, long long, long long) {}
    bool event(QEvent* e) override;

    // ModelListener
    void RunStateChanged() override;
    void BusyChanged(bool busy) override;
    void StatusChanged() override;
    void OptionChanged(const std::string& name) override;
    void OutputChanged() override;
    void FormChanged() override;
    void ShowMessage(const std::string& text) override;
    void ToolEvent(int event, long long a, long long b) override { OnToolEvent(event, a, b); }
    void JobEnded() override { emit jobEnded(); }

private:
    void BuildCommonControls();
    void BuildResultList();
    void BuildOtherViews();
    void BuildViewButton();
    void OnAutoStartTick();
    void OpenHelp();
    void RefreshStartCaption();
    QLabel* NewStatusLine(const char* name);
    static void ShowStatus(QLabel* line, const std::string& text);
    // The button is as wide as its widest caption, so switching never moves its neighbours.
    static void KeepWidthForCaptions(QPushButton* button, const std::vector<std::string>& captions);
    std::vector<QWidget*> VisualOptionOrder() const;
    void ApplyTabOrder();

    std::unique_ptr<ToolModel> m_model;
    std::map<std::string, OptionControl*> m_controls;
    CToolSheet* m_sheet = nullptr;
    QComboBox* m_host = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_help = nullptr;
    BusyIndicator* m_busy = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_status2 = nullptr;
    OutputPane* m_secondOutput = nullptr;
    FieldFormView* m_fieldsView = nullptr;
    ResultTreeView* m_treeView = nullptr;
    QGridLayout* m_options = nullptr;
    QVBoxLayout* m_outputArea = nullptr;
    OutputPane* m_output = nullptr;
    CFListCtrl* m_resultList = nullptr;
    QPushButton* m_viewButton = nullptr;
    QTimer m_autoStartTimer;
};

} // namespace corvane
