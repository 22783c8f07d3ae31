#include "Printing.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <ctime>
#include "shell/MessageBox.h"
#include "shell/OutputPane.h"

namespace corvane {
namespace {

constexpr int kMargin = 10;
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
    int y = kMargin;
    QString* error;

    bool NewPageIfBeyond(int lineHeight)
    {
        if (y + lineHeight <= height)
            return true;
        if (!printer.newPage()) {
            *error = "StartPage failed";
            return false;
        }
        y = kMargin;
        return true;
    }
};

void DrawHeading(PageState& page, const QString& title, const QFont& font)
{
    page.painter.setFont(font);
    const QFontMetrics fm(font, &page.printer);
    const QString when = LocaleDateTime();
    page.painter.drawText(page.width - kMargin - fm.horizontalAdvance(when), page.y + fm.ascent(), when);
    page.painter.drawText(kMargin, page.y + fm.ascent(), QString("Corvane %1").arg(title));
    page.y += fm.height() + kMargin;
}

void DrawTabbed(QPainter& painter, const QFontMetrics& fm, int y, const QString& line)
{
    const int tab = fm.horizontalAdvance(' ') * kTabChars;
    int x = kMargin;
    const QStringList pieces = line.split('\t');
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            x = kMargin + ((x - kMargin) / tab + 1) * tab;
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

// Cut one character at a time from the end until the text fits.
QString FitText(const QFontMetrics& fm, QString text, int width)
{
    while (!text.isEmpty() && fm.horizontalAdvance(text) > width)
        text.chop(1);
    return text;
}

bool DrawRow(PageState& page, const PrintDocument& doc, const QStringList& texts, const QFontMetrics& fm)
{
    if (!page.NewPageIfBeyond(fm.height()))
        return false;
    const double scale = double(page.width) / std::max(1, doc.listWidth);
    int x = 0;
    const int columns = std::min<int>(kMaxListColumns, doc.widths.size());
    for (int c = 0; c < columns; ++c) {
        const int width = int(doc.widths[c] * scale);
        const QString text = FitText(fm, texts.value(c), width);
        const bool left = doc.aligns.value(c) == CFListCtrl::Align::Left;
        const int tx = left ? x : x + width - fm.height() - fm.horizontalAdvance(text);
        page.painter.drawText(tx, page.y + fm.ascent(), text);
        x += width + kMargin;
    }
    page.y += fm.height();
    return true;
}

PrintResult PrintList(PageState& page, const PrintDocument& doc, PrintProgress* progress)
{
    const QFont heading = PrinterFont(page.printer, false, true);
    DrawHeading(page, doc.title, heading);
    if (!DrawRow(page, doc, doc.headings, QFontMetrics(heading, &page.printer)))
        return PrintResult::Failed;
    const QFont body = PrinterFont(page.printer, false, false);
    page.painter.setFont(body);
    const QFontMetrics fm(body, &page.printer);
    unsigned number = 0;
    for (const QStringList& row : doc.rows) {
        if (progress && !progress->Line(++number))
            return PrintResult::Cancelled;
        if (!DrawRow(page, doc, row, fm))
            return PrintResult::Failed;
    }
    return PrintResult::Done;
}

// The modeless "Printing" dialog; its Cancel stops the job after the current line.
class PrintingDialog final : public QDialog, public PrintProgress {
public:
    PrintingDialog(QWidget* parent, const QString& printer, const QString& port) : QDialog(parent)
    {
        setObjectName("PRINTING");
        setWindowTitle("Printing");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel("Printing", this));
        layout->addWidget(new QLabel(QString("to %1 on %2").arg(printer, port), this));
        m_line = new QLabel("Spooling...", this);
        layout->addWidget(m_line);
        auto* cancel = new QPushButton("Cancel", this);
        layout->addWidget(cancel);
        connect(cancel, &QPushButton::clicked, this, [this] {
            m_cancelled = true;
            close();
        });
    }
    bool Line(unsigned number) override
    {
        m_line->setText(QString("Printing line %1").arg(number));
        QApplication::processEvents();
        return !m_cancelled;
    }

private:
    QLabel* m_line;
    bool m_cancelled = false;
};

} // namespace

PrintDocument DocumentFromControl(QWidget* control, const QString& printTitle)
{
    PrintDocument doc;
    doc.title = printTitle;
    if (auto* list = qobject_cast<CFListCtrl*>(control)) {
        doc.listForm = true;
        doc.listWidth = std::max(1, list->viewport()->width());
        for (int c = 0; c < list->ColumnCount(); ++c) {
            doc.headings << list->headerItem()->text(c);
            doc.widths << list->columnWidth(c);
            doc.aligns << list->AlignOf(c);
        }
        for (int r = 0; r < list->RowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < list->ColumnCount(); ++c)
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
    QPainter painter;
    if (!painter.begin(&printer)) {
        *error = "StartDoc failed";
        return PrintResult::Failed;
    }
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    PageState page{printer, painter, area.width(), area.height(), kMargin, error};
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
    progress.close();
    if (result == PrintResult::Failed)
        ShowMessage(mainWindow, error);
}

} // namespace corvane
