// WinNet through the program itself (corvane --page WinNet --print, no
// host), inside the peer's client namespace: what it writes and its exit
// status, Ctrl+C while a server never answers included.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include "PeerEnv.h"
#include "ProgramRun.h"
#include "TcpTestServer.h"

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

class WinNetCommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!InWinNetNamespace())
            GTEST_SKIP() << "needs the winnet peer's client namespace (root)";
    }
};

TEST_F(WinNetCommandLine, SharesAndDescriptionsAsThePageWritesThem)
{
    StallerLock lock(false);
    const struct { std::vector<std::string> args; int status; std::string out; } cases[] = {
        {{"--page", "WinNet", "--field", "Network Items=shares", "--print"}, 0,
         "\\\\SMBSRV\\public\n\\\\SMBSRV\\docs\n"},
        {{"--page", "winnet", "--field", "Network Items=SMBSRV", "--print"}, 0,
         "SMBSRV\nWinNet Version 6.1\n  Workstation\n  Server\nCorvane test server\ncompleted\n"},
        {{"--page", "WinNet", "--field", "Network Items=nosuchserver", "--print"}, 1,
         "Invalid server name \"nosuchserver\"\ncompleted\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunCorvane(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[3] << "\n" << run.err;
        EXPECT_EQ(run.out, c.out) << c.args[3];
    }
}

TEST_F(WinNetCommandLine, CtrlCWhileAServerNeverAnswersEndsTheRunAsFailed)
{
    StallerLock lock(true);
    auto silent = [](int, const std::atomic<bool>& stopping) {
        for (int i = 0; i < 1500 && !stopping; ++i)
            std::this_thread::sleep_for(10ms);
    };
    TcpTestServer port445(silent, kStallerAddr, 445);
    TcpTestServer port139(silent, kStallerAddr, 139);
    const std::vector<std::string> interrupt = {"timeout", "--foreground", "--preserve-status", "-s", "INT", "5"};
    const auto started = std::chrono::steady_clock::now();
    const ProgramRun run = RunCorvane({"--page", "WinNet", "--field", "Network Items=servers", "--print"}, interrupt);
    EXPECT_GT(port445.Connections() + port139.Connections(), 0) << "the walk reached STALLER";
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "\\\\SMBSRV = 203.0.113.66\n\\\\STALLER = 203.0.113.67\n");
    EXPECT_LT(std::chrono::steady_clock::now() - started, 8s);
}

} // namespace
} // namespace corvane::test
