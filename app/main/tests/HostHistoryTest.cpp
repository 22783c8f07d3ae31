#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>
#include "TestPage.h"
#include "shell/MessageBox.h"

namespace corvane {
namespace {

struct HostHistory : ::testing::Test {
    MemoryProfile profile;
    AppContext app{profile};
    TestPage page{app};

    std::string Entry(int i) { return profile.GetString("Ping", "Name" + std::to_string(i)); }
};

TEST_F(HostHistory, SameHostTwiceKeepsOneEntryAtTheTop)
{
    page.EnsureInitialised();
    page.Test().SaveHostHistory("alpha");
    page.Test().SaveHostHistory("beta");
    page.Test().SaveHostHistory("ALPHA");
    EXPECT_EQ(page.HostBox()->count(), 2);
    EXPECT_EQ(Entry(0), "ALPHA");
    EXPECT_EQ(Entry(1), "beta");
    EXPECT_EQ(page.HostBox()->currentText(), "ALPHA");
}

TEST_F(HostHistory, ANewHostPushesTheOldestOut)
{
    for (int i = 0; i < 150; ++i)
        profile.WriteString("Ping", "Name" + std::to_string(i), "host" + std::to_string(i));
    page.EnsureInitialised();
    ASSERT_EQ(page.HostBox()->count(), 150);
    page.Test().SaveHostHistory("newest");
    EXPECT_EQ(Entry(0), "newest");
    for (int i = 1; i < 150; ++i)
        ASSERT_EQ(Entry(i), "host" + std::to_string(i - 1)) << i;
    EXPECT_FALSE(profile.Contains("Ping", "Name150"));
}

TEST_F(HostHistory, LoadSkipsEmptyAndStackEntries)
{
    profile.WriteString("Ping", "Name0", "ns1");
    profile.WriteString("Ping", "Name1", "(Stack)");
    profile.WriteString("Ping", "Name3", "ns3");
    page.EnsureInitialised();
    ASSERT_EQ(page.HostBox()->count(), 2);
    EXPECT_EQ(page.HostBox()->itemText(0), "ns1");
    EXPECT_EQ(page.HostBox()->itemText(1), "ns3");
    EXPECT_EQ(page.HostBox()->currentText(), "ns1");
}

TEST_F(HostHistory, ValidHostIsTrimmedAndBlankOrZeroRefused)
{
    SetMessagesToStderr(true);
    const auto valid = [this](const char* typed) {
        page.Model().SetHostText(typed);
        return page.Test().ValidHost();
    };
    EXPECT_EQ(valid("  example.test \t"), "example.test");
    EXPECT_EQ(valid("   "), "");
    EXPECT_EQ(valid(" 0.0.0.0 "), "");
    SetMessagesToStderr(false);
}

TEST_F(HostHistory, PresetHostStartsOnceAfterActivation)
{
    page.SetPresetHost("127.0.0.1");
    page.Activated();
    EXPECT_EQ(page.HostBox()->currentText(), "127.0.0.1");
    EXPECT_EQ(page.Test().starts, 0);
    QTRY_COMPARE_WITH_TIMEOUT(page.Test().starts, 1, 5000);
    QTest::qWait(1500);
    EXPECT_EQ(page.Test().starts, 1);
}

TEST_F(HostHistory, StartAndStopFollowTheRunState)
{
    page.EnsureInitialised();
    EXPECT_EQ(page.StartButton()->text(), "&Start");
    page.Test().startResult = true;
    page.StartOrStop();
    EXPECT_EQ(page.RunStateValue(), kRunBusy);
    EXPECT_EQ(page.StartButton()->text(), "&Stop");
    page.StartOrStop();
    EXPECT_EQ(page.RunStateValue(), kRunStop);
    EXPECT_EQ(page.Test().starts, 1);
    // The worker's end: idle, then WM_TOOL_STATE.
    page.RunStateRef()->store(kRunIdle);
    SendPageMessage(page.PageWindow(), WM_TOOL_STATE);
    EXPECT_EQ(page.StartButton()->text(), "&Start");
}

// A Stop that meets a worker just ending leaves the page idle, not stuck on "&Stop".
TEST_F(HostHistory, StopAfterTheWorkerEndedKeepsTheStartButton)
{
    page.EnsureInitialised();
    page.Test().startResult = true;
    page.StartOrStop();
    page.RunStateRef()->store(kRunIdle);   // the worker's last step, its notice not yet handled
    page.Model().RequestStop();            // the user's Stop, decided while the button said "&Stop"
    SendPageMessage(page.PageWindow(), WM_TOOL_STATE);
    EXPECT_EQ(page.RunStateValue(), kRunIdle);
    EXPECT_EQ(page.StartButton()->text(), "&Start");
}

} // namespace
} // namespace corvane
