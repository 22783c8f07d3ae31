// What a tool can shape on the framework: its host history prefix, clamping
// that shows at once and is reported when it changes a given value, a Start
// while the job runs, the end-notice order, its row menu, its timers, its
// other result forms and a second status line.
#include <gtest/gtest.h>
#include "model/ReadOnlyProfile.h"
#include "model/ToolModel.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

class ShapedModel final : public ToolModel {
public:
    explicit ShapedModel(AppContext& app)
        : ToolModel(app, [] {
              ToolInfo info{"Shaped", 0, 0, "Shaped"};
              info.hostHistoryPrefix = "Server";
              info.statusLines = 2;
              return info;
          }())
    {
        Options().Declare(NumberOption("size", "Si&ze:", "PktSize", 50, 0, 32767));
        ResultTable& t = EnableTable(ResultForm::ListOnly);
        t.AddColumn("Server", ColumnAlign::Left, 80);
        EnableSecondPane();
    }
    int busyPresses = 0;
    int ticks = 0;
    bool takesPresses = false;
    using ToolModel::FinishJob;
    using ToolModel::SetBusy;
    using ToolModel::SetStatusText;
    using ToolModel::StartTimer;
    using ToolModel::StopTimer;

    std::vector<RowMenuItem> RowMenuItems(int row) const override
    {
        const bool suspended = Table()->Row(row).data == 1;
        RowMenuItem sync{"&Sync Clock to Remote Time", 2};
        sync.greyed = suspended;
        return {{"&Update Time from Server", 1}, sync, RowMenuSeparator(), {"&Remove", 3}};
    }

protected:
    void ClampOptions() override
    {
        if (Options().Number("size") < 56)
            AdjustNumber("size", 56, "the smallest the page sends");
    }
    bool StartJob() override
    {
        ClampOptions();
        const std::string host = ValidHost();
        if (host.empty())
            return false;
        SaveHostHistory(host);
        BeginJob("Shaped");
        SetBusy(true);
        return true;
    }
    void OnStartWhileBusy() override
    {
        ++busyPresses;
        if (!takesPresses)
            RequestStop();
    }
};

struct Heard final : ModelListener {
    std::vector<std::string> notices;
    std::vector<bool> busy;
    void OptionAdjusted(const std::string& n) override { notices.push_back(n); }
    void BusyChanged(bool b) override { busy.push_back(b); }
};

struct ToolShapes : ::testing::Test {
    MemoryProfile profile;
    FakeTimers timers;
    AppContext app = [this] {
        AppContext a{profile};
        a.timers = &timers;
        return a;
    }();
    std::unique_ptr<ShapedModel> model;
    Heard heard;
    void Make()
    {
        model = std::make_unique<ShapedModel>(app);
        model->AddListener(&heard);
        model->Initialise();
    }
    void TearDown() override
    {
        if (model)
            model->RemoveListener(&heard);
    }
};

TEST_F(ToolShapes, TheHostHistoryLivesUnderTheToolsPrefix)
{
    profile.WriteString("Shaped", "Server0", "ldap.example.test");
    profile.WriteString("Shaped", "Name0", "not.this.one");
    Make();
    EXPECT_EQ(model->HostText(), "ldap.example.test");
    model->SetHostText("other.example.test");
    ASSERT_TRUE(model->StartOrStop());
    EXPECT_EQ(profile.GetString("Shaped", "Server0"), "other.example.test");
    EXPECT_EQ(profile.GetString("Shaped", "Server1"), "ldap.example.test");
}

TEST_F(ToolShapes, AClampShowsAtOnceAndIsReportedOnlyForAGivenValue)
{
    profile.WriteInt("Shaped", "PktSize", 10);
    Make();
    EXPECT_EQ(model->Options().Text("size"), "56") << "the box shows what Start will use";
    EXPECT_TRUE(heard.notices.empty()) << "a stored value nobody typed is clamped quietly";
    model->Options().SetText("size", "10");
    model->SetHostText("127.0.0.1");
    ASSERT_TRUE(model->StartOrStop());
    EXPECT_EQ(model->Options().Text("size"), "56");
    ASSERT_EQ(heard.notices.size(), 1u);
    EXPECT_EQ(heard.notices[0], "Size 10 raised to 56 (the smallest the page sends)");
}

TEST_F(ToolShapes, AToolMayTakeAStartPressedWhileItsJobRuns)
{
    Make();
    model->SetHostText("127.0.0.1");
    ASSERT_TRUE(model->StartOrStop());
    model->takesPresses = true;
    EXPECT_FALSE(model->StartOrStop());
    EXPECT_EQ(model->busyPresses, 1);
    EXPECT_EQ(model->RunStateValue(), kRunBusy) << "the press did not stop the job";
    model->takesPresses = false;
    model->StartOrStop();
    EXPECT_EQ(model->RunStateValue(), kRunStop);
}

TEST_F(ToolShapes, AStartRightAfterTheEndNoticeKeepsItsBusyIndicator)
{
    Make();
    model->SetHostText("127.0.0.1");
    ASSERT_TRUE(model->StartOrStop());
    // The worker's end: the end notice while still busy, then idle, then the state notice.
    model->SetBusy(false);   // what a tool's WM_TOOL_JOB (255) handler does
    model->RunStateRef()->store(kRunIdle);
    ASSERT_TRUE(model->StartOrStop()) << "the user presses Start before the state notice";
    SendPageMessage(model->PageWindow(), WM_TOOL_STATE);
    EXPECT_TRUE(model->Busy()) << "the late state notice belongs to the old job";
    EXPECT_EQ(model->StartCaption(), "&Stop");
}

TEST_F(ToolShapes, ARowMenuInTheToolsOrderWithAGreyedItem)
{
    Make();
    model->Table()->AddRow({"time.example.test"});
    model->Table()->AddRow({"suspended.example.test"}, 1);
    const auto running = model->RowMenuItems(0);
    const auto suspended = model->RowMenuItems(1);
    ASSERT_EQ(running.size(), 4u);
    EXPECT_EQ(running[0].text, "&Update Time from Server");
    EXPECT_TRUE(running[2].separator);
    EXPECT_FALSE(running[1].greyed);
    EXPECT_TRUE(suspended[1].greyed);
}

TEST_F(ToolShapes, TheDefaultRowMenuMailsOnlyWithAMailColumn)
{
    Make();
    model->Table()->AddRow({"x"});
    EXPECT_EQ(model->ToolModel::RowMenuItems(0).size(), 1u) << "Copy only";
    model->Table()->SetMailColumn(0);
    const auto items = model->ToolModel::RowMenuItems(0);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].id, kRowMenuMail);
}

TEST_F(ToolShapes, TimersTickUnderAFakeClockAndStopWithTheModel)
{
    Make();
    int ticks = 0;
    const int id = model->StartTimer(1000, [&] { ++ticks; });
    timers.Advance(999ms);
    EXPECT_EQ(ticks, 0);
    timers.Advance(1ms);
    EXPECT_EQ(ticks, 1);
    timers.Advance(61s);
    EXPECT_EQ(ticks, 62);
    model->StopTimer(id);
    timers.Advance(5s);
    EXPECT_EQ(ticks, 62);
    model->StartTimer(1000, [&] { ++ticks; });
    model->RemoveListener(&heard);
    model.reset();
    timers.Advance(5s);
    EXPECT_EQ(ticks, 62) << "a model's timers end with it";
    EXPECT_TRUE(timers.Empty());
}

TEST_F(ToolShapes, TheListGivesWayToTheResultTextAndTwoStatusLinesAreKept)
{
    Make();
    EXPECT_EQ(model->Shown(), ShownView::List);
    AppendOutput(model->SecondOutputWindow(), "198.51.100.1\r\n");
    model->ShowView(ShownView::SecondPane);
    EXPECT_EQ(model->Shown(), ShownView::SecondPane);
    EXPECT_EQ(model->SecondOutput()->Text(), "198.51.100.1\r\n");
    SetWindowText(model->StatusWindow(1), "Entries: 3");
    model->SetStatusText("Searching...");
    EXPECT_EQ(model->StatusText(), "Searching...");
    EXPECT_EQ(model->StatusText(1), "Entries: 3");
    model->Clear();
    EXPECT_EQ(model->StatusText(1), "");
    EXPECT_EQ(model->SecondOutput()->Text(), "");
}

TEST(FieldForm, WritesLabelledLinesWithEachListEntryOnItsOwnLine)
{
    FieldForm f;
    f.AddField("name", "Host &Name:");
    f.AddList("aliases", "&Aliases");
    f.AddField("empty", "Contact");
    f.SetField("name", "www.example.test");
    f.AddListItem("aliases", "web.example.test");
    f.AddListItem("aliases", "w3.example.test");
    EXPECT_EQ(f.Text(), "Host Name: www.example.test\r\nAliases:\r\n  web.example.test\r\n  w3.example.test\r\n"
                        "Contact: \r\n");
    f.Clear();
    EXPECT_EQ(f.Text(), "Host Name: \r\nAliases:\r\nContact: \r\n");
}

TEST(ResultTree, NodesKeepTheirParentsAndPaths)
{
    ResultTree t;
    const int iso = t.AddNode(ResultTree::kRoot, "iso", "1");
    const int org = t.AddNode(iso, "org", "1.3");
    EXPECT_EQ(t.AddNode(99, "lost"), -1);
    EXPECT_EQ(t.PathText(org, "."), "iso.org");
    EXPECT_EQ(t.Get(org)->data, "1.3");
    t.Select(org);
    EXPECT_EQ(t.Selected(), org);
    t.Clear();
    EXPECT_EQ(t.NodeCount(), 1);
    EXPECT_EQ(t.Selected(), -1);
}

TEST(Clock, AContextWithoutAClockNeverSetsOneAndTheRecorderRecords)
{
    MemoryProfile profile;
    AppContext bare{profile};
    std::string why;
    EXPECT_FALSE(bare.Clock().Set(std::chrono::system_clock::now(), &why));
    EXPECT_FALSE(why.empty());
    RecordingClock recorder(std::chrono::system_clock::time_point(100s));
    AppContext recorded{profile};
    recorded.clock = &recorder;
    EXPECT_TRUE(recorded.Clock().Set(std::chrono::system_clock::time_point(200s), &why));
    recorder.Refuse("Operation not permitted");
    EXPECT_FALSE(recorded.Clock().Set(std::chrono::system_clock::time_point(300s), &why));
    EXPECT_EQ(why, "Operation not permitted");
    ASSERT_EQ(recorder.Sets().size(), 1u);
    EXPECT_EQ(recorder.Sets()[0], std::chrono::system_clock::time_point(200s));
}

} // namespace
} // namespace corvane
