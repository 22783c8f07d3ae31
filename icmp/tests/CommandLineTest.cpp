// Ping and TraceRoute through the program itself: corvane --page ... --print,
// as root and as an ordinary user where ping sockets are allowed.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "ProgramRun.h"
#include "TestSupport.h"

namespace corvane {
namespace {

class ProgramTest : public ::testing::Test {
protected:
    // Runs the program with `args` (one argument each); `prefix` puts it in a
    // namespace or makes it another user. `out` gets standard output, then error.
    int Run(const std::vector<std::string>& prefix, const std::vector<std::string>& args, std::string& out)
    {
        const test::ProgramRun run = test::RunCorvane(args, prefix);
        out = run.out + run.err;
        return run.status;
    }
    std::vector<std::string> AsNobody(const std::string& ns)
    {
        auto net = test::LoadTestNet();
        return {"ip", "netns", "exec", (*net)[ns], "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                "--inh-caps=-all", "--bounding-set=-all"};
    }
};

TEST_F(ProgramTest, PingPrintsLinesAndStatistics)
{
    std::string out;
    int rc = Run({}, {"--page", "Ping", "--print", "--field", "Count:=3", "--field", "Delay (sec):=0", "127.0.0.1"}, out);
    if (out.find("ICMP service not available") != std::string::npos)
        GTEST_SKIP() << out;
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("Ping 127.0.0.1 3/5000/56/0; Start time "), std::string::npos) << out;
    EXPECT_NE(out.find("ping 127.0.0.1          packet 3            round trip time = "), std::string::npos) << out;
    EXPECT_NE(out.find("3 packets sent; 3 packets received; 0% lost."), std::string::npos) << out;
    EXPECT_NE(out.find("End time "), std::string::npos) << out;
}

TEST_F(ProgramTest, PingAndTraceAsAnOrdinaryUserOverPingSockets)
{
    if (!test::IsRoot() || !test::LoadTestNet())
        GTEST_SKIP() << "needs root (to become another user) and the icmpnet fixture";
    std::string out;
    int rc = Run(AsNobody("ISOLATED_NS"),
                 {"--page", "Ping", "--print", "--field", "Count:=2", "--field", "Delay (sec):=0", "127.0.0.1"}, out);
    EXPECT_NE(out.find("2 packets sent; 2 packets received; 0% lost."), std::string::npos) << out;

    rc = Run(AsNobody("PROBER_NS"), {"--page", "TraceRoute", "--print", "--field", "Maximum Hopcount:=8", "203.0.113.10"},
             out);
    EXPECT_NE(out.find("Tracing route to 203.0.113.10"), std::string::npos) << out;
    EXPECT_NE(out.find("4           \t0           \t0           \t203.0.113.10"), std::string::npos) << out;
    EXPECT_EQ(out.find("4\t0\t0\t203.0.113.10\t"), std::string::npos) << "each hop once: no table row too\n" << out;
    EXPECT_NE(out.find("host reached"), std::string::npos) << out;
}

TEST_F(ProgramTest, NoIcmpServiceIsToldOnce)
{
    if (!test::IsRoot() || !test::LoadTestNet())
        GTEST_SKIP() << "needs root (to become another user) and the icmpnet fixture";
    std::string out;
    int rc = Run(AsNobody("LOCKED_NS"),
                 {"--page", "Ping", "--print", "--field", "Count:=2", "--field", "Delay (sec):=0", "127.0.0.1"}, out);
    EXPECT_NE(out.find("failed, retcode = 10013 (WSAEACCES)"), std::string::npos) << out;
    EXPECT_NE(out.find("2 packets sent; 0 packets received; 100% lost."), std::string::npos) << out;
}

} // namespace
} // namespace corvane
