// The Time monitor as a model, in the web peer's namespace: inetd's time
// service on time.web.test, our own time and silent servers on port 37 of
// addresses of their own. Page messages run on this thread through the command line's
// loop; the row timers are fake (moved by hand) and the clock is a recorder,
// never the real one.
#include <gtest/gtest.h>

#include <ctime>
#include "LoopDispatcher.h"
#include "TextFixtures.h"
#include "TimeModel.h"
#include "WebPeer.h"
#include "model/ReadOnlyProfile.h"

namespace corvane::test {
namespace {

using namespace std::chrono_literals;
using SysClock = std::chrono::system_clock;

// A TIME server that answers every connection with this computer's clock.
std::string TimeReply()
{
    const uint32_t since1900 = uint32_t(std::time(nullptr) + 2208988800LL);
    return {char(since1900 >> 24), char(since1900 >> 16), char(since1900 >> 8), char(since1900)};
}

class TimeModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!InWebNamespace())
            GTEST_SKIP() << "needs the web peer's namespace (root)";
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        app.timers = &timers;
        app.clock = &clock;
        model = std::make_unique<TimeModel>(app);
        model->Initialise();
    }
    void TearDown() override
    {
        if (!model)
            return;
        model->OnClose();
        Pump([] { return RunningWorkers() == 0; }, 5s);
        model.reset();
    }
    bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < until)
            loop.RunFor(10ms);
        return done();
    }
    // Start on `server` with `offset` in the box, then the first answer.
    bool Add(const std::string& server, const std::string& offset = "0")
    {
        model->SetHostText(server);
        model->Options().SetText(TimeModel::kOffsetOption, offset);
        model->StartOrStop();
        return Pump([&] { return model->QueriesRunning() == 0; });
    }
    std::string Status(int row) const { return model->Table()->Text(row, 4); }
    // Seconds since 1970 now, as the recorder would be set.
    static SysClock::time_point RealNowPlus(int seconds) { return SysClock::now() + std::chrono::seconds(seconds); }

    MemoryProfile profile;
    FakeTimers timers;
    RecordingClock clock;
    AppContext app{profile};
    LoopDispatcher loop;
    std::unique_ptr<TimeModel> model;
};

TEST_F(TimeModelTest, AServerAddedIsQueriedAndItsOffsetApplied)
{
    struct Case { const char* offset; int localAhead; const char* hours; } cases[] = {
        {"0", 0, "0 hours"},
        {"+100", 3600, "1 hours"},   // a server 3600 s behind the local clock, offset one hour: no difference
        {"-50", -1800, "0 hours"},
    };
    for (const auto& c : cases) {
        model->Clear();
        clock.SetNow(RealNowPlus(c.localAhead));
        ASSERT_TRUE(Add("time.web.test", c.offset)) << c.offset;
        ASSERT_EQ(model->Table()->RowCount(), 1);
        const TimeRecord* r = model->RecordAt(0);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(Status(0), "Success") << c.offset;
        EXPECT_LE(std::abs(r->difference), 2) << c.offset;
        EXPECT_EQ(model->Table()->Text(0, 3), c.hours);
        EXPECT_EQ(model->Table()->Row(0).image, kImageSuccess);
        EXPECT_EQ(model->RunStateValue(), kRunIdle);
    }
    EXPECT_TRUE(clock.Sets().empty()) << "no clock is set unless asked";
}

TEST_F(TimeModelTest, FailuresShowTheirStatusAndPicture)
{
    const char* const kOwnAddr = "127.0.52.20";   // this case's own: cases may run side by side
    TextServer silent([](Peer& p) { p.WaitForClose(10000); }, kOwnAddr, 37);
    ASSERT_EQ(silent.Port(), 37);
    ProbeScript quick;
    quick.timeoutMs = 300;
    model->SetProbeScript(quick);
    struct Case { const char* server; const char* status; int image; } cases[] = {
        {"nosuch.web.test", "999 - Failed to resolve.", kImageNotResolved},
        {kRefusingAddr, "-1 - No response.", kImageNoResponse},
        {kOwnAddr, "10004 - No response.", kImageNoResponse},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Add(c.server)) << c.server;
        const int row = model->RowOf(c.server);
        ASSERT_GE(row, 0);
        EXPECT_EQ(Status(row), c.status);
        EXPECT_EQ(model->Table()->Text(row, 1), "???");
        EXPECT_EQ(model->Table()->Text(row, 2), "???");
        EXPECT_EQ(model->Table()->Row(row).image, c.image);
        EXPECT_EQ(model->RecordAt(row)->difference, kNoDifference);
    }
}

TEST_F(TimeModelTest, SyncSetsTheClockOnceThroughTheSetterAndReportsARefusal)
{
    clock.SetNow(RealNowPlus(-500));
    model->Options().SetNumber(TimeModel::kSyncOption, 1);
    ASSERT_TRUE(Add("time.web.test", "+100"));
    ASSERT_EQ(clock.Sets().size(), 1u);
    const auto set = std::chrono::duration_cast<std::chrono::seconds>(clock.Sets()[0] - RealNowPlus(3600));
    EXPECT_LE(std::abs(set.count()), 2) << "the server's time with the offset";
    EXPECT_LE(std::abs(model->RecordAt(0)->difference + 4100), 2) << "the difference before the clock was set";
    EXPECT_FALSE(model->Options().Flag(TimeModel::kSyncOption)) << "unticked: once per tick of the box";
    EXPECT_TRUE(model->StatusText(1).starts_with("Local clock set to ")) << model->StatusText(1);
    ASSERT_TRUE(Add(kPeerAddr));
    EXPECT_EQ(clock.Sets().size(), 1u) << "the next answer sets nothing";

    clock.Refuse("Operation not permitted");
    model->Options().SetNumber(TimeModel::kSyncOption, 1);
    ASSERT_TRUE(Add(kPeerAddr));   // again: the known server is asked at the next tick
    timers.Advance(1s);
    ASSERT_TRUE(Pump([&] { return model->QueriesRunning() == 0; }));
    EXPECT_EQ(model->StatusText(1), "Local clock not set: Operation not permitted");
    EXPECT_FALSE(model->Options().Flag(TimeModel::kSyncOption));
}

TEST_F(TimeModelTest, ServersAreAskedAgain61TicksAfterTheLastQueryStarted)
{
    const char* const kOwnAddr = "127.0.52.21";   // this case's own: cases may run side by side
    TextServer server([](Peer& p) { p.Send(TimeReply()); }, kOwnAddr, 37);
    ASSERT_EQ(server.Port(), 37);
    ASSERT_TRUE(Add(kOwnAddr));
    EXPECT_EQ(server.Connections(), 1);
    const int64_t shown = model->RecordAt(0)->serverTime;
    timers.Advance(60s);
    loop.RunFor(50ms);
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_EQ(model->RecordAt(0)->serverTime, shown + 60) << "the shown time counts on each second";
    timers.Advance(1s);
    EXPECT_EQ(Status(0), "Updating");
    ASSERT_TRUE(Pump([&] { return model->QueriesRunning() == 0; }));
    EXPECT_TRUE(server.WaitForConnections(2));
    EXPECT_EQ(Status(0), "Success");

    // The same server again: still one row, asked at the next tick with the new offset.
    model->SetHostText(kOwnAddr);
    model->Options().SetText(TimeModel::kOffsetOption, "+200");
    model->StartOrStop();
    EXPECT_EQ(model->Table()->RowCount(), 1);
    timers.Advance(1s);
    ASSERT_TRUE(Pump([&] { return model->QueriesRunning() == 0; }));
    EXPECT_TRUE(server.WaitForConnections(3));
    EXPECT_EQ(model->Table()->Text(0, 3), "2 hours");
}

TEST_F(TimeModelTest, SuspendedRowsStartNoQueriesAndTheMenuFollowsTheRow)
{
    const char* const kOwnAddr = "127.0.52.22";   // this case's own: cases may run side by side
    TextServer server([](Peer& p) { p.Send(TimeReply()); }, kOwnAddr, 37);
    ASSERT_TRUE(Add(kOwnAddr));
    ASSERT_TRUE(Add(kRefusingAddr));
    struct Case { const char* server; bool suspended; bool syncEnabled; bool syncGreyed; } before[] = {
        {kOwnAddr, false, true, false},
        {kRefusingAddr, false, false, true},   // a failed server has no time to set
    };
    for (const auto& c : before) {
        const auto items = model->RowMenuItems(model->RowOf(c.server));
        ASSERT_EQ(items.size(), 7u);
        EXPECT_EQ(items[0].text, "&Update Time from Server");
        EXPECT_EQ(items[1].enabled, c.syncEnabled) << c.server;
        EXPECT_EQ(items[1].greyed, c.syncGreyed) << c.server;
        EXPECT_TRUE(items[2].separator && items[5].separator);
        EXPECT_EQ(items[3].text, "Stop Monitoring This Item");
        EXPECT_EQ(items[4].text, "Stop Monitoring All Items");
        EXPECT_EQ(items[6].text, "&Remove");
    }
    const int good = model->RowOf(kOwnAddr);
    model->OnRowMenuItem(good, TimeModel::kMenuSuspendOne);
    EXPECT_EQ(Status(good), "Suspended");
    auto items = model->RowMenuItems(good);
    EXPECT_EQ(items[3].text, "Start Monitoring This Item");
    EXPECT_TRUE(items[1].greyed && items[1].enabled) << "greyed while suspended";
    timers.Advance(70s);
    loop.RunFor(50ms);
    EXPECT_EQ(server.Connections(), 1) << "a suspended row asks nobody";
    model->OnRowMenuItem(good, TimeModel::kMenuSuspendAll);
    EXPECT_EQ(model->RowMenuItems(good)[4].text, "Start Monitoring All Items");
    EXPECT_EQ(Status(model->RowOf(kRefusingAddr)), "Suspended");
    model->OnRowMenuItem(good, TimeModel::kMenuSuspendAll);
    EXPECT_FALSE(model->RecordAt(good)->suspended);
    model->OnRowMenuItem(good, TimeModel::kMenuSync);
    EXPECT_TRUE(model->Options().Flag(TimeModel::kSyncOption));
    timers.Advance(1s);
    ASSERT_TRUE(Pump([&] { return model->QueriesRunning() == 0; }));
    EXPECT_EQ(clock.Sets().size(), 1u) << "Sync asks at once and sets the clock";
}

TEST_F(TimeModelTest, RemovedRowsKeepTheirRecordOnlyUntilTheirQueryEnds)
{
    const char* const kOwnAddr = "127.0.52.23";   // this case's own: cases may run side by side
    TextServer silent([](Peer& p) { p.WaitForClose(10000); }, kOwnAddr, 37);
    model->SetHostText(kOwnAddr);
    model->StartOrStop();
    ASSERT_TRUE(silent.WaitForConnections(1));
    // A Start while the query runs adds the next server.
    model->SetHostText(kRefusingAddr);
    model->StartOrStop();
    EXPECT_EQ(model->Table()->RowCount(), 2);
    const auto watched = model->Watch(kOwnAddr);
    model->OnRowDeleteKey(model->RowOf(kOwnAddr));
    EXPECT_EQ(model->Table()->RowCount(), 1);
    EXPECT_FALSE(watched.expired()) << "its query still holds it";
    ASSERT_TRUE(Pump([&] { return model->QueriesRunning() == 0 && RunningWorkers() == 0; }, 3s));
    EXPECT_TRUE(watched.expired()) << "released once its query ended";
    EXPECT_EQ(model->Table()->RowCount(), 1) << "the late answer found no row";
    EXPECT_EQ(model->RowOf(kOwnAddr), -1);

    const auto removed = model->Watch(kRefusingAddr);
    model->OnRowMenuItem(0, TimeModel::kMenuRemove);
    EXPECT_TRUE(removed.expired()) << "a row with no query running goes at once";
}

// Update while a row's query still waits starts a second one: removing the
// row stops both, and the row counts as busy until the last has ended.
TEST_F(TimeModelTest, TwoQueriesOfOneRowAreBothStoppedWhenItGoes)
{
    const char* const kOwnAddr = "127.0.52.26";   // this case's own: cases may run side by side
    TextServer silent([](Peer& p) { p.WaitForClose(20000); }, kOwnAddr, 37);
    model->SetHostText(kOwnAddr);
    model->StartOrStop();
    ASSERT_TRUE(silent.WaitForConnections(1));
    model->OnRowMenuItem(0, TimeModel::kMenuUpdate);
    timers.Advance(1s);
    ASSERT_TRUE(silent.WaitForConnections(2));
    EXPECT_EQ(model->QueriesRunning(), 2);
    EXPECT_TRUE(model->RecordAt(0)->Busy());
    model->OnRowDeleteKey(0);
    EXPECT_TRUE(Pump([&] { return model->QueriesRunning() == 0; }, 3s)) << "a query went on after its row";
}

TEST_F(TimeModelTest, HeaderClicksSortAndClearStartsTheTimerIdsAgain)
{
    ASSERT_TRUE(Add(kPeerAddr));
    ASSERT_TRUE(Add("nosuch.web.test"));
    ASSERT_TRUE(Add(kRefusingAddr));
    model->OnHeaderClicked(4);   // Status, ascending: 0, -1... by number
    EXPECT_EQ(model->Table()->Text(0, 4), "-1 - No response.");
    EXPECT_EQ(model->Table()->Text(2, 4), "999 - Failed to resolve.");
    model->OnHeaderClicked(4);
    EXPECT_EQ(model->Table()->Text(0, 4), "-1 - No response.") << "a second click is ascending too";
    model->OnHeaderClicked(4);
    EXPECT_EQ(model->Table()->Text(0, 4), "999 - Failed to resolve.") << "the third descending";
    model->OnHeaderClicked(0);
    EXPECT_EQ(model->Table()->Text(0, 0), kPeerAddr);
    EXPECT_EQ(model->Table()->Text(2, 0), "nosuch.web.test");

    model->SelectRow(model->RowOf("nosuch.web.test"));
    EXPECT_EQ(model->HostText(), "nosuch.web.test");
    model->Clear();
    EXPECT_EQ(model->Table()->RowCount(), 0);
    ASSERT_TRUE(Add(kPeerAddr, "-300"));
    EXPECT_EQ(model->Table()->Row(0).data, kFirstTimerId);
    model->Options().SetText(TimeModel::kOffsetOption, "0");
    model->SelectRow(0);
    EXPECT_EQ(model->Options().Text(TimeModel::kOffsetOption), "-300");
}

TEST_F(TimeModelTest, TheStatusLineShowsTheLocalTimeEverySecond)
{
    clock.SetNow(SysClock::time_point(std::chrono::seconds(1592000000)));
    timers.Advance(1s);
    EXPECT_EQ(model->StatusText(0), "Local System Time: 22:13:20 2020/06/12");
    clock.SetNow(SysClock::time_point(std::chrono::seconds(1592000001)));
    timers.Advance(1s);
    EXPECT_EQ(model->StatusText(0), "Local System Time: 22:13:21 2020/06/12");
}

} // namespace
} // namespace corvane::test
