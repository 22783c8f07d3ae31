// The engine as an ordinary user: ping sockets where the namespace's
// ping_group_range allows them, the reason told when nothing is allowed.
#include <gtest/gtest.h>
#include <string>
#include "TestSupport.h"

namespace corvane {
namespace {

class UnprivilegedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        net = test::LoadTestNet();
        if (!net || !test::IsRoot())
            GTEST_SKIP() << "needs root (to become another user) and the icmpnet fixture";
    }
    // Runs the probe tool as user nobody with no capabilities in namespace `ns`.
    std::string RunAsNobody(const std::string& ns, const std::string& args)
    {
        std::string out;
        int rc = test::RunCommand("ip netns exec " + (*net)[ns] +
                                      " setpriv --reuid=65534 --regid=65534 --clear-groups --inh-caps=-all"
                                      " --bounding-set=-all " ICMP_PROBE_TOOL " " + args, out);
        EXPECT_EQ(rc, 0) << out;
        return out;
    }
    size_t Count(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
    std::optional<test::TestNet> net;
};

TEST_F(UnprivilegedTest, PingSocketServiceWorksWithoutPrivilege)
{
    auto out = RunAsNobody("ISOLATED_NS", "echo 0 127.0.0.1 2000");
    EXPECT_NE(out.find("status=0\nservice=ping\n"), std::string::npos) << out;
    out = RunAsNobody("ISOLATED_NS", "ping 0 127.0.0.1 2");
    EXPECT_EQ(Count(out, "ms.  successful"), 2u) << out;
}

TEST_F(UnprivilegedTest, RawBackEndsReportTheSocketError)
{
    auto out = RunAsNobody("ISOLATED_NS", "echo 2 127.0.0.1 500");
    EXPECT_NE(out.find("status=10013\n"), std::string::npos) << out;
    out = RunAsNobody("PROBER_NS", "trace 1 " + (*net)["TARGET_ADDR"] + " 8");
    EXPECT_NE(out.find("can't create raw send socket 10013"), std::string::npos) << out;
    out = RunAsNobody("PROBER_NS", "trace 2 " + (*net)["TARGET_ADDR"] + " 8");
    EXPECT_NE(out.find("can't create raw listen socket 10013"), std::string::npos) << out;
}

TEST_F(UnprivilegedTest, TraceRouteOverPingSockets)
{
    auto out = RunAsNobody("PROBER_NS", "trace 0 " + (*net)["TARGET_ADDR"] + " 8");
    EXPECT_NE(out.find("1           \t"), std::string::npos) << out;
    EXPECT_NE(out.find("\t198.51.100.2\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" 2\t*\t*\tTimed out\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\t203.0.113.10\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("host reached\r\n"), std::string::npos) << out;
}

TEST_F(UnprivilegedTest, NoPingSocketAndNoRawSocketFailsEveryEchoAndSaysWhyOnce)
{
    auto out = RunAsNobody("LOCKED_NS", "ping 0 127.0.0.1 3");
    EXPECT_EQ(Count(out, "failed, retcode = -1 ([-1])"), 3u) << out;
    EXPECT_EQ(Count(out, "status-line: ICMP service not available"), 1u) << out;
    EXPECT_NE(out.find("net.ipv4.ping_group_range = 1 0"), std::string::npos) << out;
    EXPECT_NE(out.find("3 packets sent; 0 packets received; 100% lost."), std::string::npos) << out;
    out = RunAsNobody("LOCKED_NS", "trace 0 127.0.0.1 8");
    EXPECT_EQ(out.find("Hop "), std::string::npos) << "no hop loop without the service\n" << out;
    EXPECT_EQ(Count(out, "status-line: ICMP service not available"), 1u) << out;
}

} // namespace
} // namespace corvane
