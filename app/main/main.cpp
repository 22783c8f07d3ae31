// The window program. The corvane command has checked the arguments and
// hands them over; the toolkit sees only the program name, so no toolkit
// option (plugin paths among them) is ever taken from the command line.
#include <QApplication>
#include <string>
#include <vector>
#include "CommandArgs.h"
#include "main/CKV_DiagApp.h"
#include "main/CToolDlg.h"
#include "main/CommandLine.h"
#include "settings/QtProfile.h"
#include "platform/SystemClock.h"
#include "shell/QtDispatcher.h"
#include "shell/QtTimers.h"

int main(int argc, char** argv)
{
    const corvane::CommandArgs cmd = corvane::ParseCommandArgs(std::vector<std::string>(argv + 1, argv + argc));
    if (!cmd.error.empty() || cmd.print)
        return corvane::kExitUsage;   // only the corvane command starts this program
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication qtApp(qtArgc, qtArgv);
    QApplication::setOrganizationName("Halvorn");
    QApplication::setApplicationName("Corvane");
    corvane::QtDispatcher dispatcher;
    corvane::QtProfile profile;
    corvane::QtTimers timers;
    corvane::RealClock clock;   // setting it needs a right this program is never given
    corvane::CKV_DiagApp app(profile, &timers, &clock);

    if (!app.InitInstance())
        return app.ExitCode();
    int status = corvane::ApplyCommandLine(*app.MainWindow(), cmd);
    if (status < 0) {
        app.MainWindow()->show();
        status = QApplication::exec();
    }
    return app.ExitInstance(status);
}
