#pragma once
// Printing a page's output: the text form (the pane's lines, a long one
// wrapped with a mark) or the list form (every column of the result list, its
// headings on each page, then the totals line), each page under the heading
// "Corvane <title>" with the date and time and numbered at its foot, with the
// "Printing" progress dialog and its Cancel.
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
    QStringList totals;               // list form: the page's totals line(s), printed under the rows
};

// Takes what the output control (an output pane or a CFListCtrl) shows; a
// list takes the page's totals line(s) with it.
PrintDocument DocumentFromControl(QWidget* control, const QString& printTitle, const QStringList& totals = {});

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
void PrintWithDialog(QWidget* mainWindow, QWidget* control, const QString& printTitle,
                     const QStringList& totals = {});

} // namespace corvane
