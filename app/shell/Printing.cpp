#include "Printing.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <ctime>
#include "shell/MessageBox.h"
#include "shell/OutputPane.h"
#include "shell/PrintingDialog.h"

namespace corvane {
namespace {

constexpr int kMaxLineChars = 511;
constexpr int kMaxListColumns = 7;
constexpr int kTabChars = 8;

QString LocaleDateTime()
{
    // "%c" of the user's locale, as the heading shows it.
    char buf[128];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(buf, sizeof buf, "%c", &tm);
    return QString::fromLocal8Bit(buf);
}

// Margins the printer can take: what the page set-up asked for, at least kPrintMarginMm.
void UseUsualMargins(QPrinter& printer)
{
    const QMarginsF asked = printer.pageLayout().margins(QPageLayout::Millimeter);
    const QMarginsF usual(std::max(asked.left(), kPrintMarginMm), std::max(asked.top(), kPrintMarginMm),
                          std::max(asked.right(), kPrintMarginMm), std::max(asked.bottom(), kPrintMarginMm));
    printer.setPageMargins(usual, QPageLayout::Millimeter);
}

QFont PrinterFont(QPrinter& printer, bool fixed, bool bold)
{
    QFont f(fixed ? "Monospace" : "Serif");
    f.setStyleHint(fixed ? QFont::TypeWriter : QFont::Serif);
    f.setFixedPitch(fixed);
    f.setBold(bold);
    f.setPixelSize(std::max(1, 10 * printer.resolution() / 72));
    return f;
}

struct PageState {
    QPrinter& printer;
    QPainter& painter;
    int width;
    int height;
    int y = 0;
    QString* error;

    bool NewPageIfBeyond(int lineHeight)
    {
        if (y + lineHeight <= height)
            return true;
        if (!printer.newPage()) {
            *error = "StartPage failed";
            return false;
        }
        y = 0;
        return true;
    }
};

void DrawHeading(PageState& page, const QString& title, const QFont& font)
{
    page.painter.setFont(font);
    const QFontMetrics fm(font, &page.printer);
    const QString when = LocaleDateTime();
    page.painter.drawText(page.width - fm.horizontalAdvance(when), page.y + fm.ascent(), when);
    page.painter.drawText(0, page.y + fm.ascent(), QString("Corvane %1").arg(title));
    page.y += fm.height() * 3 / 2;
}

void DrawTabbed(QPainter& painter, const QFontMetrics& fm, int y, const QString& line)
{
    const int tab = fm.horizontalAdvance(' ') * kTabChars;
    int x = 0;
    const QStringList pieces = line.split('\t');
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            x = (x / tab + 1) * tab;
        painter.drawText(x, y + fm.ascent(), pieces[i]);
        x += fm.horizontalAdvance(pieces[i]);
    }
}

PrintResult PrintText(PageState& page, const PrintDocument& doc, PrintProgress* progress)
{
    const QFont body = PrinterFont(page.printer, true, false);
    DrawHeading(page, doc.title, PrinterFont(page.printer, false, true));
    page.painter.setFont(body);
    const QFontMetrics fm(body, &page.printer);
    unsigned number = 0;
    for (const QString& line : doc.lines) {
        if (progress && !progress->Line(++number))
            return PrintResult::Cancelled;
        if (!page.NewPageIfBeyond(fm.height()))
            return PrintResult::Failed;
        DrawTabbed(page.painter, fm, page.y, line.left(kMaxLineChars));
        page.y += fm.height();
    }
    return PrintResult::Done;
}

// Rounded up: a width rounded down would not hold its own text whole.
int TextWidth(const QFontMetricsF& fm, const QString& text) { return int(std::ceil(fm.horizontalAdvance(text))); }

// Each column's width: its longest text, heading included.
QList<int> NaturalWidths(const PrintDocument& doc, const QFontMetricsF& heading, const QFontMetricsF& body)
{
    QList<int> widths;
    for (int c = 0; c < std::min<int>(kMaxListColumns, doc.headings.size()); ++c) {
        int w = TextWidth(heading, doc.headings[c]);
        for (const QStringList& row : doc.rows)
            w = std::max(w, TextWidth(body, row.value(c)));
        widths << w;
    }
    return widths;
}

// Columns wider together than `room`: those within an equal share keep their
// width, the wider ones share what is left in proportion to theirs.
void ShrinkToRoom(QList<int>& widths, qint64 room)
{
    QList<int> wide;
    qint64 wanted = 0;
    for (int c = 0; c < widths.size(); ++c) {
        wide << c;
        wanted += widths[c];
    }
    if (wanted <= room)
        return;
    for (bool kept = true; kept && !wide.isEmpty();) {
        kept = false;
        const qint64 share = room / wide.size();
        for (int i = 0; i < wide.size(); ++i)
            if (widths[wide[i]] <= share) {
                room -= widths[wide[i]];
                wanted -= widths[wide[i]];
                wide.removeAt(i--);
                kept = true;
            }
    }
    for (int c : wide)
        widths[c] = int(widths[c] * room / std::max<qint64>(1, wanted));
}

// One row of the list: each text in its column, cut with a visible mark when
// it still does not fit.
bool DrawRow(PageState& page, const PrintDocument& doc, const QStringList& texts, const QFontMetrics& fm,
             const QList<int>& widths, int gap)
{
    if (!page.NewPageIfBeyond(fm.height()))
        return false;
    int x = 0;
    for (int c = 0; c < widths.size(); ++c) {
        const QString text = fm.elidedText(texts.value(c), Qt::ElideRight, widths[c]);
        const int spare = std::max(0, widths[c] - fm.horizontalAdvance(text));
        const CFListCtrl::Align align = doc.aligns.value(c);
        const int tx = x + (align == CFListCtrl::Align::Right ? spare : align == CFListCtrl::Align::Centre ? spare / 2 : 0);
        page.painter.drawText(tx, page.y + fm.ascent(), text);
        x += widths[c] + gap;
    }
    page.y += fm.height();
    return true;
}

PrintResult PrintList(PageState& page, const PrintDocument& doc, PrintProgress* progress)
{
    const QFont heading = PrinterFont(page.printer, false, true);
    const QFont body = PrinterFont(page.printer, false, false);
    const QFontMetrics headingMetrics(heading, &page.printer);
    const QFontMetrics fm(body, &page.printer);
    const int gap = fm.horizontalAdvance(QString(2, ' '));
    QList<int> widths = NaturalWidths(doc, QFontMetricsF(heading, &page.printer), QFontMetricsF(body, &page.printer));
    ShrinkToRoom(widths, std::max<qint64>(1, page.width - qint64(gap) * std::max(0, int(widths.size()) - 1)));
    DrawHeading(page, doc.title, heading);
    if (!DrawRow(page, doc, doc.headings, headingMetrics, widths, gap))
        return PrintResult::Failed;
    page.painter.setFont(body);
    unsigned number = 0;
    for (const QStringList& row : doc.rows) {
        if (progress && !progress->Line(++number))
            return PrintResult::Cancelled;
        if (!DrawRow(page, doc, row, fm, widths, gap))
            return PrintResult::Failed;
    }
    return PrintResult::Done;
}

} // namespace

PrintDocument DocumentFromControl(QWidget* control, const QString& printTitle)
{
    PrintDocument doc;
    doc.title = printTitle;
    if (auto* list = qobject_cast<CFListCtrl*>(control)) {
        doc.listForm = true;
        QList<int> shown;
        for (int c = 0; c < list->ColumnCount(); ++c)
            if (!list->isColumnHidden(c))
                shown << c;
        for (int c : shown) {
            doc.headings << list->headerItem()->text(c);
            doc.aligns << list->AlignOf(c);
        }
        for (int r = 0; r < list->RowCount(); ++r) {
            QStringList row;
            for (int c : shown)
                row << list->ItemText(r, c);
            doc.rows << row;
        }
    } else if (auto* pane = qobject_cast<OutputPane*>(control)) {
        QString text = QString::fromStdString(pane->Text());
        text.remove('\r');
        doc.lines = text.split('\n');
        if (!doc.lines.isEmpty() && doc.lines.back().isEmpty())
            doc.lines.pop_back();
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) {
        doc.lines = edit->toPlainText().split('\n');
    }
    return doc;
}

PrintResult PrintDocumentTo(QPrinter& printer, const PrintDocument& doc, PrintProgress* progress, QString* error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    UseUsualMargins(printer);
    QPainter painter;
    if (!painter.begin(&printer)) {
        *error = "StartDoc failed";
        return PrintResult::Failed;
    }
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    PageState page{printer, painter, area.width(), area.height(), 0, error};
    const PrintResult result = doc.listForm ? PrintList(page, doc, progress) : PrintText(page, doc, progress);
    if (result == PrintResult::Cancelled)
        printer.abort();
    if (!painter.end() && result == PrintResult::Done) {
        *error = "End doc failed";
        return PrintResult::Failed;
    }
    return result;
}

void PrintWithDialog(QWidget* mainWindow, QWidget* control, const QString& printTitle)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, mainWindow);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName();
    const QString output = printer.outputFileName().isEmpty() ? name : printer.outputFileName();
    const QString port = name.compare(output, Qt::CaseInsensitive) == 0 ? QString("net:") : output;
    PrintingDialog progress(mainWindow, name, port);
    progress.show();
    QString error;
    const PrintResult result = PrintDocumentTo(printer, DocumentFromControl(control, printTitle), &progress, &error);
    progress.hide();
    if (result == PrintResult::Failed)
        ShowMessage(mainWindow, error);
}

} // namespace corvane
