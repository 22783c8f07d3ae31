// WinNet through the program itself (corvane --page WinNet --print, no
// host), inside the peer's client namespace: what it writes and its exit
// status, Ctrl+C while a server never answers included.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>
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

// Samba's calls live in a library beside the program: without it (or with a
// library that lacks the entry) WinNet says so and fails, before any network.
TEST(WinNetWithoutItsLibrary, SaysWhyAndFails)
{
    namespace fs = std::filesystem;
    const char* binDir = std::getenv("CORVANE_BIN_DIR");
    const fs::path bin = binDir ? binDir : ".";
    struct Case {
        const char* library;   // copied in as libcorvane-samba.so; nullptr: none
        const char* items;
        std::string out;
    } cases[] = {
        {nullptr, "all", "LoadLibrary failed.\n"},
        {nullptr, "SMBSRV", "LoadLibrary failed.\ncompleted\n"},
        {"libcorvane-about.so", "all", "Failed to locate routine.\n"},
        {"libcorvane-about.so", "SMBSRV", "Failed to locate routine.\ncompleted\n"},
    };
    for (const Case& c : cases) {
        const fs::path folder = fs::temp_directory_path() / ("corvane-nosamba-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(bin / "corvane", folder / "corvane");
        if (c.library)
            fs::copy_file(bin / c.library, folder / "libcorvane-samba.so");
        ::setenv("CORVANE_BIN_DIR", folder.c_str(), 1);
        const ProgramRun run = RunCorvane({"--page", "WinNet", "--field", std::string("Network Items=") + c.items, "--print"});
        ::setenv("CORVANE_BIN_DIR", bin.c_str(), 1);
        fs::remove_all(folder);
        EXPECT_EQ(run.status, 1) << c.items << "\n" << run.err;
        EXPECT_EQ(run.out, c.out) << c.items;
    }
}

} // namespace
} // namespace corvane::test
