// Pages run from the command line: rows reach standard output complete and in
// their final order, a page without a host still starts when a field names
// it, and the exit status follows how the job went.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "LoopDispatcher.h"
#include "PrintRun.h"
#include "StdoutWriter.h"

namespace corvane {
namespace {

// A list-only tool whose worker adds rows out of order and fills each one
// after adding it, as a directory search does.
class SortingListModel final : public ToolModel {
public:
    explicit SortingListModel(AppContext& app) : ToolModel(app, {"Sorted", 0, 0, "Sorted"})
    {
        ResultTable& t = EnableTable(ResultForm::ListOnly);
        t.AddColumn("Name", ColumnAlign::Left, 100);
        t.AddColumn("Mail", ColumnAlign::Left, 100);
        t.SetRowsFinalWhenAdded(false);
    }
    bool failRun = false;

protected:
    bool StartJob() override
    {
        if (ValidHost().empty())
            return false;
        BeginJob("Sorted");
        return StartWorker([page = PageWindow(), output = OutputWindow(), state = RunStateRef()] {
            SendPageMessage(page, WM_TOOL_STATE);
            for (const char* name : {"mallory", "alice", "bob"})
                SendPageMessage(page, WM_TOOL_RESULT, 0, reinterpret_cast<LPARAM>(name));
            AppendOutput(output, "3 entries\r\n");
            state->store(kRunIdle);
            SendPageMessage(page, WM_TOOL_STATE);
        });
    }
    LRESULT OnPageMessage(unsigned msg, WPARAM w, LPARAM l) override
    {
        if (msg == WM_TOOL_RESULT) {
            const std::string name = reinterpret_cast<const char*>(l);
            const auto byName = [](const TableRow& a, const TableRow& b) { return a.texts[0] < b.texts[0]; };
            const int row = Table()->InsertSorted(TableRow{{name, ""}}, byName);
            Table()->SetText(row, 1, name + "@example.test");
            return 0;
        }
        if (msg == WM_TOOL_STATE && RunStateValue() == kRunIdle)
            SetOutcome(failRun ? JobOutcome::Failed : JobOutcome::Answered);
        return ToolModel::OnPageMessage(msg, w, l);
    }
};

struct PrintRunTest : ::testing::Test {
    MemoryProfile profile;
    AppContext app{profile};
    LoopDispatcher loop;
    std::FILE* file = std::tmpfile();

    std::string Printed()
    {
        std::fflush(file);
        std::rewind(file);
        std::string text;
        for (int c; (c = std::fgetc(file)) != EOF;)
            text += char(c);
        return text;
    }
    int Run(ToolModel& model, CommandArgs cmd)
    {
        StdoutWriter out(fileno(file));
        return RunModelPrinted(model, cmd, out, loop);
    }
    void TearDown() override { std::fclose(file); }
};

TEST_F(PrintRunTest, RowsAreWrittenCompleteAndInTheirFinalOrder)
{
    SortingListModel model(app);
    CommandArgs cmd;
    cmd.host = "ldap.example.test";
    EXPECT_EQ(Run(model, cmd), kExitAnswered);
    EXPECT_EQ(Printed(), "3 entries\n"
                         "Name\tMail\t\n"
                         "alice\talice@example.test\t\n"
                         "bob\tbob@example.test\t\n"
                         "mallory\tmallory@example.test\t\n");
}

TEST_F(PrintRunTest, TheHostMayComeFromItsField)
{
    SortingListModel model(app);
    CommandArgs cmd;
    cmd.fields = {{"Host Name or IP Address", "ldap.example.test"}};
    EXPECT_EQ(Run(model, cmd), kExitAnswered);
    EXPECT_NE(Printed().find("alice"), std::string::npos);
}

TEST_F(PrintRunTest, ExitStatusFollowsTheJob)
{
    struct Case {
        const char* host;
        bool failRun;
        std::vector<std::pair<std::string, std::string>> fields;
        int status;
    } cases[] = {
        {"h.example.test", false, {}, kExitAnswered},
        {"h.example.test", true, {}, kExitFailed},
        {"", false, {}, kExitFailed},                          // could not start: no host
        {"h.example.test", false, {{"No Such Field", "1"}}, kExitUsage},
    };
    for (const Case& c : cases) {
        SortingListModel model(app);
        model.failRun = c.failRun;
        CommandArgs cmd;
        cmd.host = c.host;
        cmd.fields = c.fields;
        EXPECT_EQ(Run(model, cmd), c.status) << c.host << " " << c.failRun;
    }
}

TEST_F(PrintRunTest, ASecondValueGoesOnlyToPagesThatTakeOne)
{
    SortingListModel model(app);
    CommandArgs cmd;
    cmd.host = "h.example.test";
    cmd.value = "sysDescr";
    EXPECT_EQ(Run(model, cmd), kExitUsage);
    EXPECT_EQ(ParseCommandArgs({"h.example.test", "sysDescr"}).value, "sysDescr");
    EXPECT_FALSE(ParseCommandArgs({"a", "b", "c"}).error.empty());
}

TEST_F(PrintRunTest, TheWindowsHostHistoryIsNeverUsed)
{
    profile.WriteString("Sorted", "Name0", "remembered.example.test");
    SortingListModel model(app);
    EXPECT_EQ(Run(model, CommandArgs{}), kExitFailed) << "no host given: nothing runs";
    EXPECT_EQ(Printed(), "");
}

} // namespace
} // namespace corvane
