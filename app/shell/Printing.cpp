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
#include <functional>
#include <ctime>
#include "shell/MessageBox.h"
#include "shell/OutputPane.h"
#include "shell/PrintingDialog.h"

namespace corvane {
namespace {

constexpr int kMaxLineChars = 511;
constexpr int kTabChars = 8;
constexpr int kBodyPoints = 10;
constexpr int kSmallestPoints = 7;   // a list with many columns goes no smaller
const QString kContinued = QString::fromUtf8("\u00BB ");   // begins the rest of a wrapped line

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

QFont PrinterFont(QPrinter& printer, bool fixed, bool bold, int points = kBodyPoints)
{
    QFont f(fixed ? "Monospace" : "Serif");
    f.setStyleHint(fixed ? QFont::TypeWriter : QFont::Serif);
    f.setFixedPitch(fixed);
    f.setBold(bold);
    f.setPixelSize(std::max(1, points * printer.resolution() / 72));
    return f;
}

int PaintWidth(QPrinter& printer) { return printer.pageLayout().paintRectPixels(printer.resolution()).width(); }

// Every page carries the document's title and date at the top and its number
// at the bottom; a list also repeats its column headings.
struct PageState {
    QPrinter& printer;
    QPainter& painter;
    QString title;
    int width = 0;
    int height = 0;   // what the body may fill, above the page number
    int y = 0;
    int number = 0;
    QString* error = nullptr;
    std::function<bool()> pageTop;   // draws what heads every page after the title

    bool Begin()
    {
        ++number;
        const QFont heading = PrinterFont(printer, false, true);
        const QFontMetrics fm(heading, &printer);
        const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
        width = area.width();
        height = area.height() - fm.height() * 3 / 2;
        painter.setFont(heading);
        const QString when = LocaleDateTime();
        painter.drawText(width - fm.horizontalAdvance(when), fm.ascent(), when);
        painter.drawText(0, fm.ascent(), QString("Corvane %1").arg(title));
        const QString page = QString("Page %1").arg(number);
        painter.drawText((width - fm.horizontalAdvance(page)) / 2, area.height() - fm.descent(), page);
        y = fm.height() * 3 / 2;
        return !pageTop || pageTop();
    }

    bool NewPageIfBeyond(int lineHeight)
    {
        if (y + lineHeight <= height)
            return true;
        if (!printer.newPage()) {
            *error = "StartPage failed";
            return false;
        }
        const QFont body = painter.font();
        const bool ok = Begin();
        painter.setFont(body);
        return ok;
    }
};

// Tabs as the pane sets them, every kTabChars characters.
QString ExpandTabs(const QString& line)
{
    QString out;
    for (const QChar c : line) {
        if (c == '\t')
            out += QString(kTabChars - out.size() % kTabChars, ' ');
        else
            out += c;
    }
    return out;
}

// A line too long for the page goes on in the lines below it, each marked as
// the rest of the one before; one beyond what a printed line holds ends
// visibly cut.
QStringList WrappedLine(const QString& line, qsizetype columns)
{
    QString whole = ExpandTabs(line.left(kMaxLineChars));
    if (line.size() > kMaxLineChars)
        whole += QChar(0x2026);
    columns = std::max<qsizetype>(columns, kContinued.size() + 1);
    QStringList pieces{whole.left(columns)};
    for (qsizetype at = columns; at < whole.size(); at += columns - kContinued.size())
        pieces << kContinued + whole.mid(at, columns - kContinued.size());
    return pieces;
}

PrintResult PrintText(PageState& page, const PrintDocument& doc, PrintProgress* progress)
{
    const QFont body = PrinterFont(page.printer, true, false);
    if (!page.Begin())
        return PrintResult::Failed;
    page.painter.setFont(body);
    const QFontMetrics fm(body, &page.printer);
    const int columns = std::max(1, page.width / std::max(1, fm.horizontalAdvance(' ')));
    unsigned number = 0;
    for (const QString& line : doc.lines) {
        if (progress && !progress->Line(++number))
            return PrintResult::Cancelled;
        for (const QString& piece : WrappedLine(line, columns)) {
            if (!page.NewPageIfBeyond(fm.height()))
                return PrintResult::Failed;
            page.painter.drawText(0, page.y + fm.ascent(), piece);
            page.y += fm.height();
        }
    }
    return PrintResult::Done;
}

// Rounded up: a width rounded down would not hold its own text whole.
int TextWidth(const QFontMetricsF& fm, const QString& text) { return int(std::ceil(fm.horizontalAdvance(text))); }

// Each column's width: its longest text, heading included.
QList<int> NaturalWidths(const PrintDocument& doc, const QFontMetricsF& heading, const QFontMetricsF& body)
{
    QList<int> widths;
    for (int c = 0; c < doc.headings.size(); ++c) {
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

struct ListLayout {
    int points = kBodyPoints;
    QList<int> widths;
    int gap = 0;
};

qint64 Total(const QList<int>& widths, int gap)
{
    qint64 total = qint64(gap) * std::max<qsizetype>(0, widths.size() - 1);
    for (int w : widths)
        total += w;
    return total;
}

QList<int> WidthsAt(QPrinter& printer, const PrintDocument& doc, int points, int* gap)
{
    const QFont heading = PrinterFont(printer, false, true, points);
    const QFont body = PrinterFont(printer, false, false, points);
    *gap = QFontMetrics(body, &printer).horizontalAdvance(QString(2, ' '));
    return NaturalWidths(doc, QFontMetricsF(heading, &printer), QFontMetricsF(body, &printer));
}

// Every column goes on the page: turned to landscape when the list is wider
// than the page, in a smaller type when it is wider still; a text that then
// still does not fit is cut with a visible mark.
ListLayout ChooseListLayout(QPrinter& printer, const PrintDocument& doc)
{
    ListLayout layout;
    layout.widths = WidthsAt(printer, doc, layout.points, &layout.gap);
    qint64 needed = Total(layout.widths, layout.gap);
    if (needed > PaintWidth(printer)) {
        printer.setPageOrientation(QPageLayout::Landscape);
        const int room = PaintWidth(printer);
        if (needed > room) {
            layout.points = std::max<int>(kSmallestPoints, int(kBodyPoints * room / needed));
            layout.widths = WidthsAt(printer, doc, layout.points, &layout.gap);
            needed = Total(layout.widths, layout.gap);
        }
    }
    ShrinkToRoom(layout.widths,
                 std::max<qint64>(1, PaintWidth(printer) - qint64(layout.gap) * std::max<qsizetype>(0, layout.widths.size() - 1)));
    return layout;
}

// One row of the list: each text in its column, cut with a visible mark when
// it still does not fit.
void DrawRow(PageState& page, const PrintDocument& doc, const QStringList& texts, const QFontMetrics& fm,
             const ListLayout& layout)
{
    int x = 0;
    for (int c = 0; c < layout.widths.size(); ++c) {
        const QString text = fm.elidedText(texts.value(c), Qt::ElideRight, layout.widths[c]);
        const int spare = std::max(0, layout.widths[c] - fm.horizontalAdvance(text));
        const CFListCtrl::Align align = doc.aligns.value(c);
        const int tx = x + (align == CFListCtrl::Align::Right ? spare : align == CFListCtrl::Align::Centre ? spare / 2 : 0);
        page.painter.drawText(tx, page.y + fm.ascent(), text);
        x += layout.widths[c] + layout.gap;
    }
    page.y += fm.height();
}

PrintResult PrintList(PageState& page, const PrintDocument& doc, const ListLayout& layout, PrintProgress* progress)
{
    const QFont heading = PrinterFont(page.printer, false, true, layout.points);
    const QFont body = PrinterFont(page.printer, false, false, layout.points);
    const QFontMetrics headingMetrics(heading, &page.printer);
    const QFontMetrics fm(body, &page.printer);
    page.pageTop = [&] {
        page.painter.setFont(heading);
        DrawRow(page, doc, doc.headings, headingMetrics, layout);
        return true;
    };
    if (!page.Begin())
        return PrintResult::Failed;
    page.painter.setFont(body);
    unsigned number = 0;
    for (const QStringList& row : doc.rows) {
        if (progress && !progress->Line(++number))
            return PrintResult::Cancelled;
        if (!page.NewPageIfBeyond(fm.height()))
            return PrintResult::Failed;
        DrawRow(page, doc, row, fm, layout);
    }
    // The totals line under the rows, as the page shows it under its list.
    page.y += fm.height() / 2;
    QStringList lines;   // a status text may hold several lines (Ping's statistics)
    for (const QString& text : doc.totals)
        lines += QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        if (!page.NewPageIfBeyond(fm.height()))
            return PrintResult::Failed;
        page.painter.drawText(0, page.y + fm.ascent(), fm.elidedText(line, Qt::ElideRight, page.width));
        page.y += fm.height();
    }
    return PrintResult::Done;
}

} // namespace

PrintDocument DocumentFromControl(QWidget* control, const QString& printTitle, const QStringList& totals)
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
        doc.totals = totals;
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
    const ListLayout layout = doc.listForm ? ChooseListLayout(printer, doc) : ListLayout{};
    QPainter painter;
    if (!painter.begin(&printer)) {
        *error = "StartDoc failed";
        return PrintResult::Failed;
    }
    PageState page{printer, painter, doc.title};
    page.error = error;
    const PrintResult result = doc.listForm ? PrintList(page, doc, layout, progress) : PrintText(page, doc, progress);
    if (result == PrintResult::Cancelled)
        printer.abort();
    if (!painter.end() && result == PrintResult::Done) {
        *error = "End doc failed";
        return PrintResult::Failed;
    }
    return result;
}

void PrintWithDialog(QWidget* mainWindow, QWidget* control, const QString& printTitle, const QStringList& totals)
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
    const PrintResult result = PrintDocumentTo(printer, DocumentFromControl(control, printTitle, totals), &progress, &error);
    progress.hide();
    if (result == PrintResult::Failed)
        ShowMessage(mainWindow, error);
}

} // namespace corvane
