#include "main/CommandLine.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>
#include "main/CToolDlg.h"
#include "main/CToolSheet.h"
#include "shell/CFListCtrl.h"
#include "shell/CToolPage.h"
#include "shell/MessageBox.h"
#include "shell/OutputPane.h"

namespace corvane {
namespace {

constexpr int kExitRan = 0;
constexpr int kExitNoJob = 1;
constexpr int kExitUsage = 2;

std::atomic<bool> g_interrupted{false};

void OnInterrupt(int)
{
    g_interrupted = true;
    std::signal(SIGINT, SIG_DFL);   // a second Ctrl+C ends the program at once
}

void WriteOut(std::string_view text)
{
    // Standard output gets plain line feeds.
    std::string plain;
    plain.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            plain += c;
    std::fwrite(plain.data(), 1, plain.size(), stdout);
    static const bool terminal = isatty(STDOUT_FILENO);
    if (terminal)
        std::fflush(stdout);
}

int Fail(const QString& message)
{
    std::fprintf(stderr, "corvane: %s\n", message.toLocal8Bit().constData());
    return kExitUsage;
}

// Everything the page appends goes to standard output as it arrives; list
// rows as Copy gives them when a list is the page's visible result.
void TeeOutput(CToolPage* page)
{
    // What the page wrote while it was set up (a note, the About report) comes first.
    const auto& buffer = page->Output()->Buffer();
    WriteOut(buffer->Text());
    buffer->SetTee([](std::string_view text) { WriteOut(text); });
    for (CFListCtrl* list : page->findChildren<CFListCtrl*>()) {
        QObject::connect(list, &CFListCtrl::rowAdded, list, [page, list](int row) {
            if (page->OutputControl() == list)
                WriteOut(list->RowCopyText(row).toStdString());
        });
    }
}

int RunPrintMode(CToolPage* page, const CommandLine& cmd)
{
    if (page->Caption().compare("About", Qt::CaseInsensitive) == 0)
        return kExitRan;   // its report was written when the page was set up
    page->CancelAutoStart();
    if (cmd.host.isEmpty())
        return kExitNoJob;
    page->StartOrStop();
    if (!page->LastStartRan())
        return kExitNoJob;

    QEventLoop loop;
    QObject::connect(page, &CToolPage::jobEnded, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (g_interrupted.exchange(false) && page->RunStateValue() == kRunBusy)
            page->StartOrStop();
        std::fflush(stdout);
        if (!page->JobRunning())
            loop.quit();
    });
    poll.start(100);
    std::signal(SIGINT, OnInterrupt);
    if (page->JobRunning())
        loop.exec();
    return kExitRan;
}

} // namespace

int ReportUsageError(const QString& error)
{
    return Fail(error + "\nusage: corvane [--page NAME] [--field LABEL=VALUE]... [--print] [HOST]");
}

CommandLine ParseCommandLine(const QStringList& args)
{
    CommandLine cmd;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--print") {
            cmd.print = true;
        } else if (a == "--page" || a == "--field") {
            if (i + 1 >= args.size()) {
                cmd.error = a + " needs a value";
                return cmd;
            }
            const QString v = args[++i];
            if (a == "--page") {
                cmd.page = v;
            } else {
                const int eq = v.indexOf('=');
                if (eq <= 0) {
                    cmd.error = "--field takes LABEL=VALUE";
                    return cmd;
                }
                cmd.fields.append({v.left(eq), v.mid(eq + 1)});
            }
        } else if (a.startsWith("--")) {
            cmd.error = "unknown option " + a;
            return cmd;
        } else if (cmd.host.isEmpty()) {
            cmd.host = a;
        } else {
            cmd.error = "more than one host given";
            return cmd;
        }
    }
    return cmd;
}

int RunCommandLine(CToolDlg& window, const CommandLine& cmd)
{
    if (!cmd.error.isEmpty())
        return ReportUsageError(cmd.error);
    CToolSheet* sheet = window.Sheet();
    const int tab = cmd.page.isEmpty() ? sheet->ActiveIndex() : sheet->FindTab(cmd.page);
    if (tab < 0)
        return Fail(QString("no page \"%1\" (unknown, or left out by \"Applets\")").arg(cmd.page));
    CToolPage* page = sheet->PageAt(tab);
    if (!cmd.host.isEmpty())
        page->SetPresetHost(cmd.host);
    sheet->SetActiveIndex(tab);
    if (cmd.print) {
        SetMessagesToStderr(true);
        TeeOutput(page);
    }
    for (const auto& [label, value] : cmd.fields) {
        QString error;
        if (!ApplyField(page, label, value, &error))
            return Fail(error);
    }
    if (cmd.print) {
        const int status = RunPrintMode(page, cmd);
        std::fflush(stdout);
        return status;
    }
    return -1;
}

} // namespace corvane
