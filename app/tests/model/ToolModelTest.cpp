// The tool model's run state: start, a stop request that is one step, the
// tool's own stop hook, the close notice, and the base page-message handling.
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "model/ReadOnlyProfile.h"
#include "model/ToolModel.h"

namespace corvane {
namespace {

class CountingModel final : public ToolModel {
public:
    explicit CountingModel(AppContext& app) : ToolModel(app, {"Test", 0, 0, "Test"})
    {
        Options().Declare(NumberOption("count", "Count:", "Count", 5, 0, 100));
    }
    int starts = 0;
    int stopHooks = 0;
    bool startWorks = true;

protected:
    bool StartJob() override
    {
        ++starts;
        BeginJob("Test");
        SaveOptions();
        SaveHostHistory(HostText());
        if (!startWorks) {
            JobFailedToStart("thread creation failed");
            return false;
        }
        return true;
    }
    void OnStopRequested() override { ++stopHooks; }
};

struct Events final : ModelListener {
    int runStates = 0;
    int ended = 0;
    std::vector<bool> busy;
    void RunStateChanged() override { ++runStates; }
    void BusyChanged(bool b) override { busy.push_back(b); }
    void JobEnded() override { ++ended; }
};

struct ToolModelTest : ::testing::Test {
    MemoryProfile profile;
    AppContext app{profile};
    CountingModel model{app};
    Events events;
    void SetUp() override
    {
        model.AddListener(&events);
        model.Initialise();
        model.SetHostText("127.0.0.1");
    }
    void TearDown() override { model.RemoveListener(&events); }
    // The worker's end: idle, then WM_TOOL_STATE.
    void WorkerEnds()
    {
        model.RunStateRef()->store(kRunIdle);
        SendPageMessage(model.PageWindow(), WM_TOOL_STATE);
    }
};

TEST_F(ToolModelTest, StopIsOneStepAndCallsTheToolsHookOnce)
{
    ASSERT_TRUE(model.StartOrStop());
    EXPECT_EQ(model.RunStateValue(), kRunBusy);
    EXPECT_EQ(model.StartCaption(), "&Stop");
    model.StartOrStop();
    model.StartOrStop();   // a second click while the stop is pending
    EXPECT_EQ(model.RunStateValue(), kRunStop);
    EXPECT_EQ(model.stopHooks, 1);
    WorkerEnds();
    EXPECT_EQ(model.StartCaption(), "&Start");
    EXPECT_EQ(events.ended, 1);
}

TEST_F(ToolModelTest, AStopThatMeetsTheEndingWorkerLeavesTheModelIdle)
{
    ASSERT_TRUE(model.StartOrStop());
    model.RunStateRef()->store(kRunIdle);   // the worker is done; its notice is on its way
    model.RequestStop();                    // the click the user made on "&Stop"
    EXPECT_EQ(model.RunStateValue(), kRunIdle);
    EXPECT_EQ(model.stopHooks, 0);
    SendPageMessage(model.PageWindow(), WM_TOOL_STATE);
    EXPECT_EQ(model.StartCaption(), "&Start");
}

TEST_F(ToolModelTest, StopRacingTheWorkerNeverStrandsTheStopState)
{
    for (int round = 0; round < 200; ++round) {
        ASSERT_TRUE(model.StartOrStop());
        std::thread worker([this] { model.RunStateRef()->store(kRunIdle); });
        model.RequestStop();
        worker.join();
        ASSERT_EQ(model.RunStateValue(), kRunIdle) << "round " << round;
    }
}

TEST_F(ToolModelTest, CloseNoticeStopsARunningJob)
{
    ASSERT_TRUE(model.StartOrStop());
    model.OnClose();
    EXPECT_EQ(model.RunStateValue(), kRunStop);
    EXPECT_EQ(model.stopHooks, 1);
}

TEST_F(ToolModelTest, JobNoticesLeaveTheBusyIndicatorToTheTool)
{
    ASSERT_TRUE(model.StartOrStop());
    SendPageMessage(model.PageWindow(), WM_TOOL_JOB, 0, 0);
    SendPageMessage(model.PageWindow(), WM_TOOL_JOB, 0, -1);
    EXPECT_TRUE(events.busy.empty()) << "(0, x) means what each tool says";
    EXPECT_FALSE(model.Busy());
    WorkerEnds();
    EXPECT_FALSE(model.Busy());
}

TEST_F(ToolModelTest, AJobThatCannotStartIsIdleAndFailed)
{
    model.startWorks = false;
    EXPECT_FALSE(model.StartOrStop());
    EXPECT_EQ(model.RunStateValue(), kRunIdle);
    EXPECT_EQ(model.Outcome(), JobOutcome::Failed);
    EXPECT_EQ(model.StatusText(), "thread creation failed");
}

TEST(ReadOnlyProfile, EntriesShowWhatTheRunWroteOverTheBase)
{
    MemoryProfile user;
    user.WriteString("SNMP\\Obj", "1", "iso");
    user.WriteString("SNMP\\Obj", "2", "two");
    ReadOnlyProfile profile(user);
    profile.WriteString("SNMP\\Obj", "2", "changed");
    profile.WriteString("SNMP\\Obj", "3", "added");
    const ProfileEntries expected{{"1", "iso"}, {"2", "changed"}, {"3", "added"}};
    EXPECT_EQ(profile.Entries("SNMP\\Obj"), expected);
    EXPECT_EQ(user.Entries("SNMP\\Obj").size(), 2u);
}

TEST(ReadOnlyProfile, ACommandLineRunLeavesTheSettingsAsTheyWere)
{
    MemoryProfile user;
    user.WriteInt("Test", "Count", 9);
    user.WriteString("Test", "Name0", "old.example");
    ReadOnlyProfile profile(user);
    AppContext app{profile};
    CountingModel model(app);
    model.Initialise();
    EXPECT_EQ(model.Options().Text("count"), "9");
    model.Options().SetText("count", "3");
    model.SetHostText("new.example");
    ASSERT_TRUE(model.StartOrStop());
    EXPECT_EQ(user.GetInt("Test", "Count", 0), 9);
    EXPECT_EQ(user.GetString("Test", "Name0"), "old.example");
    EXPECT_FALSE(user.Contains("Test", "Name1"));
    EXPECT_EQ(profile.GetInt("Test", "Count", 0), 3) << "the run itself sees what it wrote";
    model.RunStateRef()->store(kRunIdle);
}

// The host history keeps entries up to the host box's own limit: 255
// characters unless the page's box takes more (a URL box, 511).
TEST(HostHistory, EntriesLongerThanTheHostBoxAreDroppedWhenRead)
{
    struct Case {
        size_t limit;
        size_t kept;
    } cases[] = {{255, 1}, {511, 2}};
    for (const Case& c : cases) {
        MemoryProfile profile;
        profile.WriteString("Test", "Name0", std::string(255, 'a'));
        profile.WriteString("Test", "Name1", std::string(511, 'b'));
        profile.WriteString("Test", "Name2", std::string(512, 'c'));
        AppContext app{profile};
        ToolInfo info{"Test", 0, 0, "Test"};
        info.hostMaxLength = c.limit;
        struct HostOnly final : ToolModel {
            using ToolModel::ToolModel;
            bool StartJob() override { return false; }
        } model(app, info);
        model.Initialise();
        EXPECT_EQ(model.Options().History("host").Items().size(), c.kept) << c.limit;
    }
}

} // namespace
} // namespace corvane
