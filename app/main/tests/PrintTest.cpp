#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "shell/OutputPane.h"
#include "shell/Printing.h"

namespace corvane {
namespace {

QString PdfText(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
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

TEST_F(PrintToPdf, ListFormCutsTextsToTheirColumns)
{
    CFListCtrl list;
    list.resize(400, 200);
    list.AddColumn(0, "Address", CFListCtrl::Align::Left, 200);
    list.AddColumn(1, "AVeryLongHeadingThatCannotFitItsColumn", CFListCtrl::Align::Right, 40);
    list.AddColumn(2, "Note", CFListCtrl::Align::Left, 100);   // the last column stretches
    list.AddRow({"127.0.0.1", "12"});
    list.AddRow({"127.0.0.2", "345"});
    list.setColumnWidth(1, 40);   // the user's width, kept though the heading does not fit
    QString error;
    ASSERT_EQ(PrintDocumentTo(printer, DocumentFromControl(&list, "Trace"), nullptr, &error), PrintResult::Done);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Corvane Trace"));
    EXPECT_TRUE(text.contains("Address"));
    EXPECT_TRUE(text.contains("127.0.0.2"));
    EXPECT_TRUE(text.contains("345"));
    EXPECT_TRUE(text.contains("AVery"));
    EXPECT_FALSE(text.contains("AVeryLongHeadingThatCannotFitItsColumn"));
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

} // namespace
} // namespace corvane
