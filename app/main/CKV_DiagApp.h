#pragma once
// Start-up: machine-wide settings, the ICMP back-end choice, the clock mode,
// and the main window.
#include <memory>
#include "model/AppContext.h"

namespace corvane {

class CToolDlg;
class Profile;

class CKV_DiagApp final {
public:
    // `profile`: the per-user store (the program passes its QSettings store).
    // `timers` and `clock`: the window's timers and the clock pages may set
    // (none: timers never fire, the clock is never set).
    explicit CKV_DiagApp(Profile& profile, TimerService* timers = nullptr, SystemClock* clock = nullptr);
    ~CKV_DiagApp();

    // Reads the settings and decides the back-end; false ends the program.
    bool InitInstance();
    // Closes the window, lets every tool stop and returns `status`. A worker
    // that would not end in time ends with the process, before teardown.
    int ExitInstance(int status);

    int rawSock() const { return m_context.rawSock; }
    AppContext& Context() { return m_context; }
    // Created by InitInstance unless the command line ended the program.
    CToolDlg* MainWindow() const { return m_window.get(); }
    int ExitCode() const { return m_exitCode; }

private:
    AppContext m_context;
    std::unique_ptr<CToolDlg> m_window;
    int m_exitCode = 0;
};

} // namespace corvane
