// corvane -settime HOST [OFFSET] against inetd's time service and our own
// servers, in the web peer's namespace, with a recording clock setter: the
// real clock is never reached.
#include <gtest/gtest.h>

#include <cstdio>
#include "ClockMode.h"
#include "CommandArgs.h"
#include "TextFixtures.h"
#include "WebPeer.h"

namespace corvane::test {
namespace {

using namespace std::chrono_literals;
using SysClock = std::chrono::system_clock;

struct Captured {
    int status = 0;
    std::string out;
    std::string err;
};

std::string ReadAll(std::FILE* f)
{
    std::rewind(f);
    std::string text;
    char buf[512];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        text.append(buf, n);
    std::fclose(f);
    return text;
}

Captured RunMode(const std::vector<std::string>& args, SystemClock& clock, const ProbeScript& script = {})
{
    ClockModeStreams streams{std::tmpfile(), std::tmpfile()};
    Captured c;
    c.status = RunClockMode(args, clock, streams, script);
    c.out = ReadAll(streams.out);
    c.err = ReadAll(streams.err);
    return c;
}

class ClockModeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!InWebNamespace())
            GTEST_SKIP() << "needs the web peer's namespace (root)";
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    RecordingClock clock{SysClock::time_point(std::chrono::seconds(1000))};
};

TEST_F(ClockModeTest, SetsTheClockToTheServersTimeWithTheOffset)
{
    struct Case { std::vector<std::string> args; int ahead; } cases[] = {
        {{"time.web.test"}, 0},
        {{"time.web.test", "+100"}, 3600},
        {{"time.web.test", "-50"}, -1800},
        {{kPeerAddr, "100", "ignored"}, 3600},
    };
    for (const auto& c : cases) {
        RecordingClock recorder{SysClock::time_point(std::chrono::seconds(1000))};
        const Captured got = RunMode(c.args, recorder);
        EXPECT_EQ(got.status, kExitAnswered) << got.err;
        ASSERT_EQ(recorder.Sets().size(), 1u);
        const auto off = std::chrono::duration_cast<std::chrono::seconds>(recorder.Sets()[0] - SysClock::now());
        EXPECT_LE(std::abs(off.count() - c.ahead), 2) << c.ahead;
        EXPECT_EQ(recorder.Sets()[0].time_since_epoch() % std::chrono::seconds(1), SysClock::duration::zero())
            << "milliseconds 0";
        EXPECT_TRUE(got.out.starts_with("Local clock set\n")) << got.out;
        EXPECT_EQ(got.out.size(), std::string("Local clock set\n2020/06/09 12:00:00\n").size()) << got.out;
        EXPECT_TRUE(got.err.empty());
    }
}

TEST_F(ClockModeTest, FailuresAreNamedAndSetNothing)
{
    TextServer silent([](Peer& p) { p.WaitForClose(10000); }, "127.0.52.24", 37);
    TextServer shortReply([](Peer& p) { p.Send(std::string("\0\1", 2)); }, "127.0.52.25", 37);
    ProbeScript quick;
    quick.timeoutMs = 300;
    struct Case { const char* host; std::string err; } cases[] = {
        {"nosuch.web.test", "nosuch.web.test = Failed resolve\n"},
        {kRefusingAddr, std::string(kRefusingAddr) + " = No response (-1)\n"},
        {"127.0.52.24", "127.0.52.24 = No response (10004)\n"},
        {"127.0.52.25", "127.0.52.25 = No response (14)\n"},
    };
    for (const auto& c : cases) {
        const Captured got = RunMode({c.host}, clock, quick);
        EXPECT_EQ(got.status, kExitFailed) << c.host;
        EXPECT_EQ(got.err, c.err);
        EXPECT_TRUE(got.out.empty());
    }
    EXPECT_EQ(silent.Connections(), 3) << "three attempts";
    EXPECT_TRUE(clock.Sets().empty());
}

TEST_F(ClockModeTest, ARefusalIsReportedAndTheExitStatusSaysSo)
{
    clock.Refuse("Operation not permitted");
    const Captured got = RunMode({"time.web.test"}, clock);
    EXPECT_EQ(got.status, kExitFailed);
    EXPECT_TRUE(got.out.empty()) << "no success message for a clock that was not set";
    EXPECT_TRUE(got.err.starts_with("Local clock not set to ")) << got.err;
    EXPECT_TRUE(got.err.ends_with(": Operation not permitted\n")) << got.err;
}

TEST(ClockModeArgs, OnlyTheWordItselfInAnyCaseIsTheClockMode)
{
    struct Case { std::vector<std::string> args; bool setTime; bool error; } cases[] = {
        {{"-settime", "host"}, true, false},
        {{"-SETTIME", "host", "+100"}, true, false},
        {{"-settime"}, true, false},
        {{"-settimeX", "host"}, false, true},
        {{"--page", "Time", "-settime"}, false, true},
    };
    for (const auto& c : cases) {
        const CommandArgs cmd = ParseCommandArgs(c.args);
        EXPECT_EQ(cmd.setTime, c.setTime) << c.args[0];
        EXPECT_EQ(!cmd.error.empty(), c.error) << c.args[0];
    }
    RecordingClock clock;
    EXPECT_EQ(RunClockMode({}, clock), -1) << "no host: the program starts normally";
    EXPECT_EQ(RunClockMode({""}, clock), -1);
}

} // namespace
} // namespace corvane::test
