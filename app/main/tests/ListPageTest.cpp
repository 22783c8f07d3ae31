// A page whose only result form is a list: no view button, the list is what
// Copy and Print act on, header clicks reach the tool's own sort rule, and
// the list follows the model's rows, columns and pictures.
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include "shell/CFListCtrl.h"
#include "shell/CToolPage.h"
#include "shell/OutputPane.h"
#include <QLabel>

namespace corvane {
namespace {

class ListModel final : public ToolModel {
public:
    explicit ListModel(AppContext& app) : ToolModel(app, {"Listed", 0, 0, "Listed"})
    {
        ResultTable& t = EnableTable(ResultForm::ListOnly);
        t.AddColumn("Server", ColumnAlign::Left, 80);
        t.AddColumn("Offset", ColumnAlign::Right, 60);
        t.SetHeaderClickable(true);
    }
    std::vector<int> clicks;
    void OnHeaderClicked(int column) override
    {
        clicks.push_back(column);
        Table()->Sort([column](const TableRow& a, const TableRow& b) { return a.texts[size_t(column)] < b.texts[size_t(column)]; });
    }

protected:
    bool StartJob() override { return false; }
};

struct ListPage : ::testing::Test {
    MemoryProfile profile;
    AppContext app{profile};
    CToolPage page{std::make_unique<ListModel>(app)};
    ListModel& Model() { return static_cast<ListModel&>(page.Model()); }
};

TEST_F(ListPage, HasNoViewButtonAndActsOnTheList)
{
    page.EnsureInitialised();
    EXPECT_EQ(page.findChild<QPushButton*>("viewToggle"), nullptr);
    EXPECT_TRUE(page.ResultListShown());
    EXPECT_EQ(page.OutputControl(), page.ResultList());
    page.ShowResultList(false);
    EXPECT_TRUE(page.ResultListShown()) << "a list-only page cannot switch to a report";
}

TEST_F(ListPage, HeaderClicksReachTheToolsSortRule)
{
    ResultTable& t = *Model().Table();
    t.AddRow({"time-b.example.test", "+2"});
    t.AddRow({"time-a.example.test", "-7"});
    page.ResultList()->header()->sectionClicked(0);
    EXPECT_EQ(Model().clicks, std::vector<int>{0});
    EXPECT_EQ(page.ResultList()->ItemText(0, 0), "time-a.example.test");
    EXPECT_EQ(page.ResultList()->topLevelItem(0)->text(0), "time-a.example.test") << "the widget follows the sort";
}

TEST_F(ListPage, TheListFollowsColumnsInsertedInTheMiddleAndPictures)
{
    page.ResultList()->SetImages({QIcon(), QIcon(QPixmap(8, 8))});
    ResultTable& t = *Model().Table();
    t.AddRow({"time-a.example.test", "-7"}, 0, 1);
    t.InsertColumn(1, "Status", ColumnAlign::Centre, 50);
    t.SetText(0, 1, "OK");
    CFListCtrl& list = *page.ResultList();
    ASSERT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.headerItem()->text(1), "Status");
    EXPECT_EQ(list.topLevelItem(0)->text(1), "OK");
    EXPECT_EQ(list.topLevelItem(0)->text(2), "-7");
    EXPECT_EQ(list.topLevelItem(0)->textAlignment(2) & Qt::AlignRight, Qt::AlignRight);
    EXPECT_FALSE(list.topLevelItem(0)->icon(0).isNull());
    list.SelectRow(0);
    EXPECT_EQ(list.SelectedRowsText(), "Server\tStatus\tOffset\ntime-a.example.test\tOK\t-7\n")
        << "a copy carries the headings first";
}

TEST_F(ListPage, ColumnsGrowToTheirContentUntilTheUserSizesThem)
{
    CFListCtrl& list = *page.ResultList();
    Model().Table()->AddRow({std::string(60, 'w'), "1"});
    const int fitted = list.columnWidth(0);
    EXPECT_GT(fitted, 80) << "the long text is shown whole";
    list.setColumnWidth(0, 50);   // the user's choice
    Model().Table()->AddRow({std::string(90, 'w'), "2"});
    EXPECT_EQ(list.columnWidth(0), 50);
}

// A page with both forms: the button names the form it switches to, and
// Clear empties the pane, the list and the totals line above them.
class SwitchModel final : public ToolModel {
public:
    explicit SwitchModel(AppContext& app) : ToolModel(app, {"Switched", 0, 0, "Switched"})
    {
        EnableTable(ResultForm::Switchable).AddColumn("Hop", ColumnAlign::Right, 40);
    }
    void Finish(const std::string& totals) { SetStatusText(totals); }

protected:
    bool StartJob() override { return false; }
};

TEST(SwitchablePage, TheViewButtonNamesTheOtherFormAndClearEmptiesAll)
{
    MemoryProfile profile;
    AppContext app{profile};
    CToolPage page{std::make_unique<SwitchModel>(app)};
    auto& model = static_cast<SwitchModel&>(page.Model());
    auto* view = page.findChild<QPushButton*>("viewToggle");
    ASSERT_TRUE(view);
    EXPECT_EQ(page.OutputControl(), page.Output());
    EXPECT_EQ(view->text(), "Show L&ist");
    QTest::mouseClick(view, Qt::LeftButton);
    EXPECT_EQ(page.OutputControl(), page.ResultList());
    EXPECT_EQ(view->text(), "Show &Report");

    model.Table()->AddRow({"1"});
    AppendOutput(model.OutputWindow(), "hop 1\n");
    model.Finish("3 packets sent; 3 packets received; 0% lost.");
    EXPECT_EQ(page.StatusLine()->text(), "3 packets sent; 3 packets received; 0% lost.");
    QTest::mouseClick(page.findChild<QPushButton*>("clear"), Qt::LeftButton);
    EXPECT_EQ(page.StatusLine()->text(), "");
    EXPECT_EQ(page.ResultList()->RowCount(), 0);
    EXPECT_EQ(model.Output()->Text(), "");
}

} // namespace
} // namespace corvane
