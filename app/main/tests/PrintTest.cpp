#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include "shell/OutputPane.h"
#include "shell/Printing.h"
#include "shell/PrintingDialog.h"

namespace corvane {
namespace {

QString Pdftotext(const QStringList& args)
{
    QProcess p;
    p.start("pdftotext", args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString PdfText(const QString& pdf) { return Pdftotext({"-layout", pdf, "-"}); }

// Every word's box (points) and the page size, from pdftotext -bbox.
struct PdfBoxes {
    QSizeF page;
    QList<QRectF> words;
};

PdfBoxes PdfWordBoxes(const QString& pdf)
{
    const QString html = Pdftotext({"-bbox", pdf, "-"});
    PdfBoxes out;
    const QRegularExpression pageRe(R"re(<page width="([\d.]+)" height="([\d.]+)")re");
    if (const auto m = pageRe.match(html); m.hasMatch())
        out.page = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    const QRegularExpression wordRe(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)")re");
    for (auto it = wordRe.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.words << QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    }
    return out;
}

// The line of the -layout text holding `word`.
QString LineWith(const QString& text, const QString& word)
{
    for (const QString& line : text.split('\n'))
        if (line.contains(word))
            return line;
    return {};
}

struct PrintToPdf : ::testing::Test {
    QTemporaryDir dir;
    QString pdf = dir.filePath("out.pdf");
    QPrinter printer{QPrinter::HighResolution};

    void SetUp() override
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    }
};

TEST_F(PrintToPdf, TextFormHasTheHeadingAndEveryLine)
{
    OutputPane pane;
    for (int i = 1; i <= 150; ++i)   // more than one page
        AppendOutput(pane.Window(), "Reply from 127.0.0.1 seq " + std::to_string(i) + "\tok\n");
    QString error;
    const PrintDocument doc = DocumentFromControl(&pane, "Ping 127.0.0.1");
    ASSERT_EQ(PrintDocumentTo(printer, doc, nullptr, &error), PrintResult::Done) << error.toStdString();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Corvane Ping 127.0.0.1"));
    EXPECT_TRUE(text.contains("Reply from 127.0.0.1 seq 1 "));
    EXPECT_TRUE(text.contains("Reply from 127.0.0.1 seq 150 "));
    EXPECT_TRUE(text.contains('\f')) << "expected a page break";
}

// Every page carries the title and its number; a long line goes on in the
// lines under it, marked, instead of running off the page.
TEST_F(PrintToPdf, EveryPageHasTitleAndNumberAndLongLinesWrap)
{
    OutputPane pane;
    AppendOutput(pane.Window(), "head " + std::string(150, 'x') + " TAILWORD\n");
    AppendOutput(pane.Window(), "long " + std::string(600, 'y') + " NEVERSHOWN\n");
    for (int i = 1; i <= 150; ++i)
        AppendOutput(pane.Window(), "Reply from 127.0.0.1 seq " + std::to_string(i) + "\tok\n");
    ASSERT_EQ(PrintDocumentTo(printer, DocumentFromControl(&pane, "Ping 127.0.0.1"), nullptr, nullptr),
              PrintResult::Done);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("TAILWORD")) << text.left(2000).toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("\u00BB "))) << "the wrapped part is marked";
    EXPECT_FALSE(text.contains("NEVERSHOWN")) << "a printed line holds 511 characters";
    EXPECT_TRUE(text.contains(QChar(0x2026))) << "and ends visibly cut";
    QStringList pages = text.split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    ASSERT_GE(pages.size(), 2);
    for (int n = 1; n <= pages.size(); ++n) {
        EXPECT_TRUE(pages[n - 1].contains("Corvane Ping 127.0.0.1")) << "page " << n;
        EXPECT_TRUE(pages[n - 1].contains(QString("Page %1").arg(n))) << "page " << n;
    }
}

// A list of many columns prints them all (turned, smaller when needed), its
// headings on every page and its totals line under the rows.
TEST_F(PrintToPdf, AWideListPrintsEveryColumnWithHeadingsOnEveryPageAndItsTotals)
{
    CFListCtrl list;
    const int columns = 16;   // too many for a turned page in the usual type
    for (int c = 0; c < columns; ++c)
        list.AddColumn(c, QString("Heading%1").arg(c), CFListCtrl::Align::Left, 40);
    for (int r = 0; r < 120; ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << QString("r%1c%2").arg(r).arg(c);
        list.AddRow(row);
    }
    ASSERT_EQ(PrintDocumentTo(printer, DocumentFromControl(&list, "Many", {"120 rows; all answered.\r\nRound trip times (ms): Minimum: 7"}), nullptr,
                              nullptr),
              PrintResult::Done);
    const QString text = PdfText(pdf);
    QStringList pages = text.split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    ASSERT_GE(pages.size(), 2);
    for (int n = 0; n < pages.size(); ++n)
        for (int c = 0; c < columns; ++c)
            EXPECT_TRUE(pages[n].contains(QString("Heading%1").arg(c))) << "page " << n + 1 << " column " << c;
    EXPECT_TRUE(text.contains("r119c15")) << "the last column of the last row";
    EXPECT_FALSE(text.contains(QChar(0x2026))) << "nothing needed cutting";
    EXPECT_TRUE(pages.last().contains("120 rows; all answered."));
    EXPECT_TRUE(pages.last().contains("Round trip times (ms): Minimum: 7")) << "a totals text of two lines";
}

// The widget's columns are far too narrow: the print takes its widths from
// the texts, so every heading and cell is whole and apart from its neighbour.
TEST_F(PrintToPdf, ListColumnsAreLaidOutFromTheirTexts)
{
    CFListCtrl list;
    list.resize(120, 200);
    list.AddColumn(0, "Hop", CFListCtrl::Align::Right, 10);
    list.AddColumn(1, "Address", CFListCtrl::Align::Left, 10);
    list.AddColumn(2, "Round Trip Time (ms)", CFListCtrl::Align::Right, 10);
    list.AddColumn(3, "Name", CFListCtrl::Align::Left, 10);
    list.AddRow({"1", "127.0.0.1", "12", "localhost.localdomain"});
    list.AddRow({"12", "203.0.113.254", "1234", "x"});
    for (int c = 0; c < 4; ++c)
        list.setColumnWidth(c, 10);   // as the user left them
    QString error;
    ASSERT_EQ(PrintDocumentTo(printer, DocumentFromControl(&list, "Trace"), nullptr, &error), PrintResult::Done);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Corvane Trace"));
    EXPECT_TRUE(QRegularExpression(R"(Hop\s+Address\s+Round Trip Time \(ms\)\s+Name)").match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(QRegularExpression(R"(1\s+127\.0\.0\.1\s+12\s+localhost\.localdomain)").match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(QRegularExpression(R"(12\s+203\.0\.113\.254\s+1234\s+x)").match(text).hasMatch()) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar(0x2026))) << "nothing needed cutting";
    // Right-aligned columns end where their heading ends.
    const QString heading = LineWith(text, "Round Trip");
    const QString row = LineWith(text, "1234");
    EXPECT_EQ(heading.indexOf("(ms)") + 4, row.indexOf("1234") + 4) << heading.toStdString() << "\n" << row.toStdString();
}

// Too wide for the page: short columns stay whole, the long one is cut with a mark.
TEST_F(PrintToPdf, AListWiderThanThePageCutsItsLongestColumnVisibly)
{
    CFListCtrl list;
    list.AddColumn(0, "Address", CFListCtrl::Align::Left, 80);
    list.AddColumn(1, "Reply", CFListCtrl::Align::Left, 80);
    list.AddColumn(2, "Time", CFListCtrl::Align::Right, 80);
    QString reply;
    for (int i = 0; i < 60; ++i)
        reply += QString("word%1 ").arg(i);
    reply += "TAILWORD";
    list.AddRow({"203.0.113.254", reply, "345"});
    QString error;
    ASSERT_EQ(PrintDocumentTo(printer, DocumentFromControl(&list, "Wide"), nullptr, &error), PrintResult::Done);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(QRegularExpression(R"(203\.0\.113\.254\s+word0 word1 .*\x{2026}\s+345)").match(text).hasMatch()) << text.toStdString();
    EXPECT_FALSE(text.contains("TAILWORD"));
}

// Nothing is printed in the outer 15 mm of the page, in either form.
TEST_F(PrintToPdf, PrintingKeepsTheUsualMargins)
{
    OutputPane pane;
    AppendOutput(pane.Window(), "Reply from 127.0.0.1\tok\n" + std::string(60, 'w') + "\n");
    CFListCtrl list;
    list.AddColumn(0, "Address", CFListCtrl::Align::Left, 80);
    list.AddColumn(1, "Time", CFListCtrl::Align::Right, 80);
    list.AddRow({"127.0.0.1", "12"});
    const double margin = 15 / 25.4 * 72 - 1;   // points, less rounding
    for (QWidget* control : {static_cast<QWidget*>(&pane), static_cast<QWidget*>(&list)}) {
        QTemporaryDir out;
        printer.setOutputFileName(out.filePath("m.pdf"));
        printer.setPageMargins(QMarginsF(1, 1, 1, 1), QPageLayout::Millimeter);   // a page set-up's narrow default
        ASSERT_EQ(PrintDocumentTo(printer, DocumentFromControl(control, "Margins"), nullptr, nullptr), PrintResult::Done);
        const PdfBoxes boxes = PdfWordBoxes(out.filePath("m.pdf"));
        ASSERT_FALSE(boxes.words.isEmpty());
        const QRectF inside(margin, margin, boxes.page.width() - 2 * margin, boxes.page.height() - 2 * margin);
        for (const QRectF& word : boxes.words)
            EXPECT_TRUE(inside.contains(word)) << control->metaObject()->className() << " word at " << word.x() << ","
                                               << word.y() << " to " << word.right() << "," << word.bottom();
    }
}

TEST_F(PrintToPdf, CancelStopsAfterTheCurrentLine)
{
    struct CancelAt final : PrintProgress {
        unsigned stopAt;
        explicit CancelAt(unsigned n) : stopAt(n) {}
        bool Line(unsigned number) override { return number < stopAt; }
    } cancel(3);
    OutputPane pane;
    AppendOutput(pane.Window(), "first\nsecond\nthird\nfourth\n");
    EXPECT_EQ(PrintDocumentTo(printer, DocumentFromControl(&pane, "x"), &cancel, nullptr), PrintResult::Cancelled);
}

// Esc and the window's close button cancel the print as the Cancel button does.
TEST(PrintingDialogTest, EveryWayOutCancels)
{
    const std::pair<const char*, std::function<void(PrintingDialog&)>> ways[] = {
        {"Cancel", [](PrintingDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>("cancel"), Qt::LeftButton); }},
        {"Esc", [](PrintingDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close", [](PrintingDialog& d) { d.close(); }},
    };
    for (const auto& [name, leave] : ways) {
        PrintingDialog dialog(nullptr, "pdf", "net:");
        dialog.show();
        EXPECT_TRUE(dialog.Line(1)) << name;
        leave(dialog);
        EXPECT_FALSE(dialog.Line(2)) << name;
        EXPECT_FALSE(dialog.isVisible()) << name;
    }
}

} // namespace
} // namespace corvane
