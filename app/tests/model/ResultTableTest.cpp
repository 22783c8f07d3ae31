// The rows of a result list: columns inserted and deleted in the middle, rows
// inserted in order, and the text Copy and the command line give.
#include <gtest/gtest.h>
#include "model/ResultTable.h"

namespace corvane {
namespace {

struct Recorder final : TableListener {
    std::vector<std::string> events;
    void TableReset() override { events.push_back("reset"); }
    void RowInserted(int r) override { events.push_back("insert " + std::to_string(r)); }
    void RowChanged(int r) override { events.push_back("change " + std::to_string(r)); }
    void RowRemoved(int r) override { events.push_back("remove " + std::to_string(r)); }
};

TEST(ResultTable, ColumnsInsertedAndDeletedShiftTextsAndAlignments)
{
    ResultTable t;
    t.AddColumn("Name", ColumnAlign::Left, 100);
    t.AddColumn("Value", ColumnAlign::Right, 50);
    t.AddRow({"a", "1"});
    t.AddRow({"b", "2"});
    t.InsertColumn(1, "Type", ColumnAlign::Centre, 40);
    EXPECT_EQ(t.Text(0, 0), "a");
    EXPECT_EQ(t.Text(0, 1), "");
    EXPECT_EQ(t.Text(1, 2), "2");
    EXPECT_EQ(t.Columns()[2].align, ColumnAlign::Right);
    t.SetText(1, 1, "int");
    t.DeleteColumn(0);
    EXPECT_EQ(t.Columns()[0].heading, "Type");
    EXPECT_EQ(t.Text(1, 0), "int");
    EXPECT_EQ(t.Text(1, 1), "2");
    EXPECT_EQ(t.Columns()[1].align, ColumnAlign::Right);
    EXPECT_EQ(t.Row(1).texts.size(), 2u);
    // A column added at the end after rows exist gets a cell in every row.
    t.AddColumn("Extra", ColumnAlign::Left, 30);
    EXPECT_EQ(t.Row(0).texts.size(), 3u);
    t.SetText(0, 2, "x");
    EXPECT_EQ(t.Text(0, 2), "x");
    EXPECT_EQ(t.Text(1, 2), "");
}

TEST(ResultTable, SortedInsertionAndResortKeepEqualRowsInArrivalOrder)
{
    ResultTable t;
    Recorder r;
    t.AddListener(&r);
    t.AddColumn("Name", ColumnAlign::Left, 100);
    const auto byName = [](const TableRow& a, const TableRow& b) { return a.texts[0] < b.texts[0]; };
    for (const char* name : {"m", "c", "x", "c"})
        t.InsertSorted(TableRow{{name}, long(t.RowCount())}, byName);
    EXPECT_EQ(t.Text(0, 0), "c");
    EXPECT_EQ(t.Row(0).data, 1);
    EXPECT_EQ(t.Row(1).data, 3) << "a later equal row goes after the earlier";
    EXPECT_EQ(t.Text(3, 0), "x");
    EXPECT_EQ(r.events, (std::vector<std::string>{"reset", "insert 0", "insert 0", "insert 2", "insert 1"}));
    t.Sort([](const TableRow& a, const TableRow& b) { return a.data > b.data; });
    EXPECT_EQ(t.Text(0, 0), "c");
    EXPECT_EQ(t.Row(0).data, 3);
    // Rows removed from the middle leave the others where the list shows them.
    t.RemoveRow(1);   // "x" (data 2)
    t.SetText(1, 0, "d");
    t.InsertSorted(TableRow{{"b"}, 9}, [](const TableRow& a, const TableRow& b) { return a.data > b.data; });
    std::vector<std::string> shown;
    for (int row = 0; row < t.RowCount(); ++row)
        shown.push_back(t.Text(row, 0) + std::to_string(t.Row(row).data));
    EXPECT_EQ(shown, (std::vector<std::string>{"b9", "c3", "d1", "m0"}));
    t.RemoveListener(&r);
}

TEST(ResultTable, CopyTextSkipsEmptyAndHiddenColumnsAndIsCapped)
{
    ResultTable t;
    t.AddColumn("Hop", ColumnAlign::Right, 30);
    t.AddColumn("Host Name", ColumnAlign::Left, 100);
    t.AddColumn("Address", ColumnAlign::Left, 100);
    t.AddRow({"1", "router", "198.51.100.2"});
    t.AddRow({"2", "", std::string(2000, 'x')});
    EXPECT_EQ(t.HeadingCopyText(), "Hop\tHost Name\tAddress\n");
    EXPECT_EQ(t.RowCopyText(0), "1\trouter\t198.51.100.2\n");
    t.SetColumnHidden(1, true);
    EXPECT_EQ(t.RowCopyText(0), "1\t198.51.100.2\n");
    EXPECT_EQ(t.RowCopyText(1), "2\t" + std::string(1019, 'x') + "\n");
    std::string wide, kept;
    for (int i = 0; i < 1000; ++i)
        wide += "\xc3\xa9";   // é: the cap falls inside one
    for (int i = 0; i < 509; ++i)
        kept += "\xc3\xa9";
    t.AddRow({"3", "", wide});
    EXPECT_EQ(t.RowCopyText(2), "3\t" + kept + "\n") << "no half character at the cap";
    EXPECT_EQ(t.RowCopyText(7), "");
    EXPECT_EQ(t.MailColumn(), -1) << "a list mails only when its tool names a mail column";
}

} // namespace
} // namespace corvane
