#pragma once
// corvane [--page NAME] [--field LABEL=VALUE]... [--print] [HOST]
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace corvane {

class CToolDlg;
class CToolPage;

struct CommandLine {
    QString page;
    QList<QPair<QString, QString>> fields;
    bool print = false;
    QString host;
    QString error;   // non-empty when the arguments themselves are wrong
};

CommandLine ParseCommandLine(const QStringList& args);   // args without the program name
// Writes the error and the usage to standard error; returns exit status 2.
int ReportUsageError(const QString& error);

// Fills the control labelled `label` on the page; false with `error` set when
// no such control or no such item exists.
bool ApplyField(CToolPage* page, const QString& label, const QString& value, QString* error);

// Applies page, fields and host to the window; in print mode runs the page's
// job and returns the exit status once it has ended. Returns -1 when the
// program should go on as a window.
int RunCommandLine(CToolDlg& window, const CommandLine& cmd);

} // namespace corvane
