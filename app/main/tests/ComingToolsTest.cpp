// Tools still to come are marked so wherever the program lists them, from the
// one "built" flag of their catalogue entry: the help contents, their own help
// pages and the window's property the About box reads. Their tab says what it
// is; a --print run of one writes nothing to standard output.
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include "ToolCatalog.h"
#include "main/CToolDlg.h"
#include "main/CToolSheet.h"
#include "about/AboutLibrary.h"
#include "shell/CToolPage.h"
#include "shell/HelpWindow.h"
#include "shell/OutputPane.h"

namespace corvane {
namespace {

QString HelpFile(const QString& name)
{
    QFile f(":/help/" + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(f.readAll());
}

// The help file the contents link for a tool's caption.
QString HelpFileOf(const QString& contents, const QString& caption)
{
    const QRegularExpression link("<a href=\"([^\"#]+)[^\"]*\">" + QRegularExpression::escape(caption) + "</a>");
    return link.match(contents).captured(1);
}

TEST(ComingTools, MarkedWhereverListedForAsLongAsTheirEntryIsNotBuilt)
{
    MemoryProfile profile;
    AppContext app{profile};
    CToolDlg window(app);
    const QStringList coming = window.property(kComingToolsProperty).toStringList();
    const QString contents = MarkComingTools(HelpFile("index.html"));
    for (const ToolEntry& tool : ToolCatalog()) {
        const QString caption = QString::fromStdString(tool.caption);
        SCOPED_TRACE(tool.caption);
        EXPECT_EQ(coming.contains(caption), !tool.built);
        EXPECT_EQ(ComingTools().contains(caption), !tool.built);
        if (caption == "About")
            continue;
        EXPECT_EQ(contents.contains(">" + caption + "</a> <i>(coming)</i>"), !tool.built);
        const QString file = HelpFileOf(HelpFile("index.html"), caption);
        ASSERT_FALSE(file.isEmpty());
        const QString page = MarkComingTools(HelpFile(file));
        EXPECT_EQ(page.contains("<h1>" + caption + " (coming)</h1>"), !tool.built);
    }
}

TEST(ComingTools, TheHelpWindowShowsTheMarks)
{
    SetComingTools({"LDAP"});
    ShowHelp(nullptr, 1400);
    QTextBrowser* browser = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "helpWindow" && w->isVisible())
            browser = w->findChild<QTextBrowser*>("helpBrowser");
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains("LDAP (coming)")) << browser->toPlainText().toStdString();
    browser->window()->close();
    SetComingTools({});
}

TEST(ComingTools, APlaceholderTabShowsItsNoteInThePane)
{
    MemoryProfile profile;
    AppContext app{profile};
    CToolSheet sheet(app);
    for (int i = 0; i < sheet.count(); ++i) {
        const ToolEntry& tool = ToolCatalog()[size_t(i)];
        if (tool.built)
            continue;
        CToolPage* page = sheet.PageAt(i);
        EXPECT_NE(page->Output()->Text().find("is not built yet"), std::string::npos) << tool.caption;
    }
}

} // namespace
} // namespace corvane
