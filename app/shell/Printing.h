#pragma once
// Printing a page's output: the text form (the pane's lines) or the list form
// (the result list's columns), under the heading "Corvane <title>" with the
// date and time, with the "Printing" progress dialog and its Cancel.
#include <QList>
#include <QString>
#include <QStringList>
#include "shell/CFListCtrl.h"

class QPrinter;
class QWidget;

namespace corvane {

struct PrintDocument {
    QString title;                    // the page's print title
    bool listForm = false;
    QStringList lines;                // text form
    QStringList headings;             // list form: the columns shown, in order
    QList<CFListCtrl::Align> aligns;
    QList<QStringList> rows;
};

// Takes what the output control (an output pane or a CFListCtrl) shows.
PrintDocument DocumentFromControl(QWidget* control, const QString& printTitle);

// Told per line or row; returns false when the user cancelled.
class PrintProgress {
public:
    virtual ~PrintProgress() = default;
    virtual bool Line(unsigned number) = 0;
};

enum class PrintResult { Done, Cancelled, Failed };
// Prints onto an already configured printer, within margins of at least
// kPrintMarginMm. `error` receives the failure text.
constexpr double kPrintMarginMm = 15;
PrintResult PrintDocumentTo(QPrinter& printer, const PrintDocument& doc, PrintProgress* progress, QString* error);

// The Print command: print dialog, "Printing" dialog, message box on failure.
void PrintWithDialog(QWidget* mainWindow, QWidget* control, const QString& printTitle);

} // namespace corvane
