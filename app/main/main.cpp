#include <QApplication>
#include <cstdio>
#include "main/CKV_DiagApp.h"
#include "main/CToolDlg.h"
#include "main/CommandLine.h"
#include "shell/QtDispatcher.h"
#include "shell/QtProfile.h"

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // The clock mode has a command line of its own (start-up handles it).
    const bool clockMode = args.value(0).startsWith("-settime", Qt::CaseInsensitive);
    const corvane::CommandLine cmd = clockMode ? corvane::CommandLine{} : corvane::ParseCommandLine(args);
    // Wrong arguments are reported before anything needs a display.
    if (!cmd.error.isEmpty())
        return corvane::ReportUsageError(cmd.error);
    // Print mode needs no display.
    if (cmd.print)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    QApplication::setOrganizationName("Halvorn");
    QApplication::setApplicationName("Corvane");
    corvane::QtDispatcher dispatcher;
    corvane::QtProfile profile;
    corvane::CKV_DiagApp app(profile);

    if (!app.InitInstance(args))
        return app.ExitCode();

    int status = corvane::RunCommandLine(*app.MainWindow(), cmd);
    if (status < 0) {
        app.MainWindow()->show();
        status = QApplication::exec();
    }
    app.ExitInstance();
    return status;
}
