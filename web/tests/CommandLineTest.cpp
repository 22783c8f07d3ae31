// HTML, Time and the -settime clock mode through the program itself, in the
// web peer's namespace (nginx and inetd's time service on 127.0.52.1). The
// clock mode runs here only in a user namespace of its own without the right
// to set the clock (checked first), whatever host it is given.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>
#include "ProgramRun.h"
#include "WebPeer.h"

namespace corvane::test {
namespace {

// What a run started through `prefix` may do: false when it could still set the clock.
bool CannotSetTheClock(const std::vector<std::string>& prefix)
{
    std::string command;
    for (const auto& p : prefix)
        command += p + " ";
    std::FILE* f = ::popen((command + "grep CapEff /proc/self/status").c_str(), "r");
    if (!f)
        return false;
    char line[128] = "";
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    const int status = ::pclose(f);
    unsigned long long caps = 0;
    if (!read || status != 0 || std::sscanf(line, "CapEff: %llx", &caps) != 1)
        return false;
    constexpr unsigned long long kCapSysTime = 1ull << 25;
    return (caps & kCapSysTime) == 0;
}

TEST(WebCommandLine, HtmlAndTimeFromTheCommandLine)
{
    if (!InWebNamespace())
        GTEST_SKIP() << "needs the web peer's namespace (root)";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::vector<std::string> out;   // parts of standard output
        std::string err;                // a part of standard error
    } cases[] = {
        {{"--page", "HTML", "--print", "http://right.web.test/a"}, 0,
         {"\n\n<html>\n<body>\n<h1>right site</h1>\n<p>path /a</p></body></html>\n\n"}, ""},
        {{"--page", "HTML", "--field", "Raw=1", "--print", "http://right.web.test/a"}, 0,
         {"\n\n<html><body><h1>right site</h1><p>path /a</p></body></html>\n\n"}, ""},
        {{"--page", "HTML", "--print", "https://other.web.test/"}, 0,
         {"Certificate not verified: self-signed certificate\nHTTP/1.1 200 OK\n"}, ""},
        {{"--page", "HTML", "--print", "http://nosuch.web.test/"}, 1, {"Name not resolved\n\n"}, "Name not resolved"},
        // A fetch that failed says why on standard error, as its status line does.
        {{"--page", "HTML", "--print", std::string("http://") + kRefusingAddr + "/"}, 1, {}, "Connect failed (10061)"},
        {{"--page", "HTML", "--print", "http://right.web.test"}, 1, {}, "Invalid HTTP URL format\nhttp://hostname/page"},
        {{"--page", "Time", "--print", "time.web.test"}, 0,
         {"Server Name\tTime/Date\tDifference\tOffset\tStatus\ntime.web.test\t", "\t0 hours\tSuccess\n"}, ""},
        {{"--page", "Time", "--field", "Offset=+100", "--print", "time.web.test"}, 0, {"\t1 hours\tSuccess\n"}, ""},
        {{"--page", "Time", "--print", kRefusingAddr}, 1, {"\t???\t???\t0 hours\t-1 - No response.\n"}, ""},
    };
    for (const auto& c : cases) {
        std::string what;
        for (const auto& a : c.args)
            what += a + " ";
        const ProgramRun r = RunCorvane(c.args, {}, 30);
        EXPECT_EQ(r.status, c.status) << what << "\n" << r.out << r.err;
        for (const auto& part : c.out)
            EXPECT_NE(r.out.find(part), std::string::npos) << what << "\n" << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << what << "\n" << r.err;
    }
}

TEST(WebCommandLine, TheClockModeRunsOnlyWhereItCannotSetTheClock)
{
    if (!InWebNamespace())
        GTEST_SKIP() << "needs the web peer's namespace (root)";
    // A user namespace of its own: whatever capabilities the run holds there,
    // the kernel lets nothing in it set the machine's clock, even when a host
    // that should give no time answers after all.
    const std::vector<std::string> withoutRight = {"unshare", "--user", "--map-root-user", "setpriv",
                                                   "--inh-caps=-sys_time", "--bounding-set=-sys_time"};
    if (!CannotSetTheClock(withoutRight))
        GTEST_SKIP() << "cannot take the right to set the clock away here";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::vector<std::string> err;   // parts of standard error
    } cases[] = {
        // The host answers: the clock is not set, and the run says why.
        {{"-settime", "time.web.test"}, 1, {"Local clock not set to ", ": Operation not permitted"}},
        {{"-settime", "nosuch.web.test"}, 1, {"nosuch.web.test = Failed resolve\n"}},
        {{"-SETTIME", kRefusingAddr, "+100"}, 1, {std::string(kRefusingAddr) + " = No response (-1)\n"}},
        {{"-settimeX", kPeerAddr}, 2, {"unknown option -settimeX"}},
    };
    for (const auto& c : cases) {
        const ProgramRun r = RunCorvane(c.args, withoutRight, 30);
        EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args[1] << "\n" << r.out << r.err;
        EXPECT_EQ(r.out, "") << "no success message";
        for (const auto& part : c.err)
            EXPECT_NE(r.err.find(part), std::string::npos) << c.args[1] << "\n" << r.err;
    }
}

} // namespace
} // namespace corvane::test
