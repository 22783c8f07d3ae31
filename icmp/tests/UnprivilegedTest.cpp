// The engine as an ordinary user: ping sockets where the namespace's
// ping_group_range allows them, raw sockets only through the helper and only
// when the helper has its capability, the reason told when nothing is allowed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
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
    // Runs the probe tool as user nobody with no capabilities in namespace
    // `ns`. With `tool` from a folder whose helper carries its file capability,
    // the bounding set must keep CAP_NET_RAW for the helper to receive it.
    std::string RunAsNobody(const std::string& ns, const std::string& args,
                            const std::string& tool = ICMP_PROBE_TOOL, bool keepBoundingSet = false)
    {
        std::string out;
        int rc = test::RunCommand("ip netns exec " + (*net)[ns] +
                                      " setpriv --reuid=65534 --regid=65534 --clear-groups --inh-caps=-all" +
                                      (keepBoundingSet ? "" : " --bounding-set=-all") + " " + tool + " " + args, out);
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
    EXPECT_EQ(Count(out, "failed, retcode = 10013 (WSAEACCES)"), 3u) << out;
    EXPECT_EQ(Count(out, "status-line: ICMP service not available"), 1u) << out;
    EXPECT_NE(out.find("net.ipv4.ping_group_range = 1 0"), std::string::npos) << out;
    EXPECT_NE(out.find("3 packets sent; 0 packets received; 100% lost."), std::string::npos) << out;
    out = RunAsNobody("LOCKED_NS", "trace 0 127.0.0.1 8");
    EXPECT_EQ(out.find("Hop "), std::string::npos) << "no hop loop without the service\n" << out;
    EXPECT_EQ(Count(out, "status-line: ICMP service not available"), 1u) << out;
}

// The probe tool in a folder of its own, with a copy of the helper beside it
// that holds cap_net_raw in its permitted set as the package gives it (or
// with no helper at all).
class ToolFolder final {
public:
    explicit ToolFolder(bool withCapableHelper)
    {
        std::string pattern = std::string(ICMP_TEST_SCRATCH_DIR) + "/icmp-helper-XXXXXX";
        if (!mkdtemp(pattern.data()))
            return;
        m_dir = pattern;
        chmod(m_dir.c_str(), 0755);
        namespace fs = std::filesystem;
        fs::copy_file(ICMP_PROBE_TOOL, m_dir + "/icmp_probe_tool");
        if (!withCapableHelper)
            return;
        fs::copy_file(ICMP_HELPER, m_dir + "/corvane-icmp-helper");
        std::string out;
        m_ok = test::RunCommand("setcap cap_net_raw=p " + m_dir + "/corvane-icmp-helper", out) == 0;
        EXPECT_TRUE(m_ok) << out;
    }
    ~ToolFolder()
    {
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir);
    }
    std::string Tool() const { return m_dir + "/icmp_probe_tool"; }
    std::string Helper() const { return m_dir + "/corvane-icmp-helper"; }

private:
    std::string m_dir;
    bool m_ok = false;
};

TEST_F(UnprivilegedTest, WithoutTheHelperRawBackEndsReportTheSocketError)
{
    ToolFolder alone(false);
    auto out = RunAsNobody("ISOLATED_NS", "echo 1 127.0.0.1 500", alone.Tool());
    EXPECT_NE(out.find("status=10013\n"), std::string::npos) << out;
    out = RunAsNobody("PROBER_NS", "trace 1 " + (*net)["TARGET_ADDR"] + " 8", alone.Tool());
    EXPECT_NE(out.find("can't create raw send socket 10013"), std::string::npos) << out;
    out = RunAsNobody("LOCKED_NS", "echo 0 127.0.0.1 500", alone.Tool());
    EXPECT_NE(out.find("service=none\n"), std::string::npos) << out;
}

TEST_F(UnprivilegedTest, RawBackEndsWorkThroughTheHelperWithItsCapability)
{
    ToolFolder capable(true);
    for (const char* backEnd : {"1", "2"}) {
        SCOPED_TRACE(backEnd);
        auto out = RunAsNobody("ISOLATED_NS", std::string("echo ") + backEnd + " 127.0.0.1 2000", capable.Tool(), true);
        EXPECT_NE(out.find("status=0\n"), std::string::npos) << out;
        out = RunAsNobody("PROBER_NS", std::string("trace ") + backEnd + " " + (*net)["TARGET_ADDR"] + " 8",
                          capable.Tool(), true);
        EXPECT_NE(out.find(" 1 198.51.100.2: time="), std::string::npos) << out;
        EXPECT_NE(out.find(" 2      *      * \r\n"), std::string::npos) << out;
        EXPECT_NE(out.find(" 4 203.0.113.10: time="), std::string::npos) << out;
        EXPECT_NE(out.find("host reached\r\n"), std::string::npos) << out;
    }
}

TEST_F(UnprivilegedTest, ServiceFallsBackToTheHelperWherePingSocketsAreNotPermitted)
{
    ToolFolder capable(true);
    auto out = RunAsNobody("LOCKED_NS", "echo 0 127.0.0.1 2000", capable.Tool(), true);
    EXPECT_NE(out.find("status=0\nservice=raw\n"), std::string::npos) << out;
    out = RunAsNobody("LOCKED_NS", "ping 0 127.0.0.1 2", capable.Tool(), true);
    EXPECT_EQ(Count(out, "ms.  successful"), 2u) << out;
}

TEST_F(UnprivilegedTest, OnlyTheHelperHoldsTheCapabilityAndItGivesItUpBeforeTheFirstRequest)
{
    ToolFolder capable(true);
    std::string caps;
    test::RunCommand("getcap " + capable.Helper(), caps);
    EXPECT_NE(caps.find("cap_net_raw=p"), std::string::npos) << caps;
    auto out = RunAsNobody("ISOLATED_NS", "helper 0 127.0.0.1 2000", capable.Tool(), true);
    EXPECT_NE(out.find("icmp-error=0\nraw-error=0\n"), std::string::npos) << "the helper opened both sockets\n" << out;
    for (const char* who : {"self", "helper"})
        for (const char* set : {"CapInh", "CapPrm", "CapEff", "CapAmb"})
            EXPECT_NE(out.find(std::string(who) + " " + set + "=0000000000000000\n"), std::string::npos)
                << who << " " << set << "\n" << out;
    EXPECT_NE(out.find("helper NoNewPrivs=1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("probe=answered\n"), std::string::npos) << "its sockets outlive the capability\n" << out;
}

} // namespace
} // namespace corvane
