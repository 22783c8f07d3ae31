// The SNMP worker against net-snmp's snmpd (peer_snmp): Get, Get Next, the
// walk and its line layout, "*sysInfo" in each mode, the end of the MIB, a
// long community, a wrong one.
#include <gtest/gtest.h>

#include <regex>
#include "JobHarness.h"

namespace corvane::test {
namespace {

constexpr int kGet = 0, kGetNext = 1, kWalk = 2;

class SnmpAgentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env = PeerEnv();
        if (env["PEER_ADDR"].empty())
            GTEST_SKIP() << "the snmp peer is not running (needs root)";
        agent = env["PEER_ADDR"];
    }
    std::map<std::string, std::string> env;
    std::string agent;
    JobHarness h;
};

void ExpectMatches(const std::string& text, const std::string& pattern)
{
    EXPECT_TRUE(std::regex_match(text, std::regex(pattern))) << "text:\n" << text << "\npattern:\n" << pattern;
}

TEST_F(SnmpAgentTest, GetAndGetNext)
{
    EXPECT_EQ(h.Run(h.Job(agent, "1.3.6.1.2.1.1.1.0", kGet)), "1.3.6.1.2.1.1.1.0=Corvane test agent\r\n");
    EXPECT_EQ(h.Result(), kJobAnswered);
    EXPECT_EQ(h.What(), "") << "Get leaves What alone";

    JobHarness next;
    EXPECT_EQ(next.Run(next.Job(agent, "1.3.6.1.2.1.1.4", kGetNext)), "1.3.6.1.2.1.1.4.0=ops@corvane.example\r\n");
    EXPECT_EQ(next.What(), "1.3.6.1.2.1.1.4.0") << "the next Start goes on from there";

    JobHarness numeric;   // a number carries no line end of its own: the line gets one
    EXPECT_EQ(numeric.Run(numeric.Job(agent, "1.3.6.1.2.1.1.7.0", kGet)), "1.3.6.1.2.1.1.7.0=72\r\n");
}

TEST_F(SnmpAgentTest, WalkOfTheSystemGroupLaysColumnsOut)
{
    h.names["1.3.6.1.2.1.1.5.0"] = "sysName.0";   // a name from "SNMP\Obj"
    const std::string text = h.Run(h.Job(agent, "1.3.6.1.2.1.1", kWalk));
    const std::string head = text.substr(0, text.find("\r\n1.3.6.1.2.1.1.9.1.2.1\t"));
    ExpectMatches(head, "1\\.3\\.6\\.1\\.2\\.1\\.1\\.1\\.0\tCorvane test agent\r\n"
                        "\r\n1\\.3\\.6\\.1\\.2\\.1\\.1\\.2\\.0\t1\\.3\\.6\\.1\\.4\\.1\\.8072\\.3\\.2\\.10"
                        "\r\n1\\.3\\.6\\.1\\.2\\.1\\.1\\.3\\.0\t[0-9]+"
                        "\r\n1\\.3\\.6\\.1\\.2\\.1\\.1\\.4\\.0\tops@corvane\\.example\r\n"
                        "\r\nsysName\\.0\tcorvane-agent\r\n"
                        "\r\n1\\.3\\.6\\.1\\.2\\.1\\.1\\.6\\.0\tRack 7\r\n"
                        "\r\n1\\.3\\.6\\.1\\.2\\.1\\.1\\.7\\.0\t72"
                        "\r\n1\\.3\\.6\\.1\\.2\\.1\\.1\\.8\\.0\t[0-9]+");
    // A table column: its first value after the name, the others after tabs.
    ExpectMatches(text.substr(head.size()), "\r\n1\\.3\\.6\\.1\\.2\\.1\\.1\\.9\\.1\\.2\\.1\t1\\.3\\.6[.0-9]*(\t1\\.3\\.6[.0-9]*)+"
                                             "\r\n1\\.3\\.6\\.1\\.2\\.1\\.1\\.9\\.1\\.3\\.1\t[^\t]+\r\n(\t[^\t]+\r\n)+"
                                             "\r\n1\\.3\\.6\\.1\\.2\\.1\\.1\\.9\\.1\\.4\\.1\t[0-9]+(\t[0-9]+)+");
    EXPECT_TRUE(h.What().starts_with("1.3.6.1.2.1.1.9.1.4.")) << h.What();
    EXPECT_EQ(h.Result(), kJobAnswered);
}

TEST_F(SnmpAgentTest, SysInfoInEachMode)
{
    const std::string six = "1\\.3\\.6\\.1\\.2\\.1\\.1\\.5\\.0=corvane-agent\r\n"
                            "1\\.3\\.6\\.1\\.2\\.1\\.1\\.1\\.0=Corvane test agent\r\n"
                            "1\\.3\\.6\\.1\\.2\\.1\\.1\\.3\\.0=[0-9]+\r\n"
                            "1\\.3\\.6\\.1\\.2\\.1\\.1\\.4\\.0=ops@corvane\\.example\r\n"
                            "1\\.3\\.6\\.1\\.2\\.1\\.1\\.6\\.0=Rack 7\r\n"
                            "1\\.3\\.6\\.1\\.2\\.1\\.1\\.2\\.0=1\\.3\\.6\\.1\\.4\\.1\\.8072\\.3\\.2\\.10\r\n";
    for (int how : {kGet, kGetNext}) {
        JobHarness run;
        ExpectMatches(run.Run(run.Job(agent, "*SYSINFO", how)), six);
        EXPECT_EQ(run.What(), "") << "What stays *sysInfo";
    }
    // The first name returned does not begin with the text "*sysInfo".
    EXPECT_EQ(h.Run(h.Job(agent, "*sysInfo", kWalk)), "");
    EXPECT_EQ(h.Result(), kJobAnswered);
}

TEST_F(SnmpAgentTest, EndOfTheMib)
{
    // noSuchName: the agent echoes the name with a NULL value; Get Next shows the name alone.
    EXPECT_EQ(h.Run(h.Job(agent, "1.4", kGetNext)), "1.4\r\n");
    JobHarness walk;
    EXPECT_EQ(walk.Run(walk.Job(agent, "1.4", kWalk)), "") << "the same name back ends the walk";
}

TEST_F(SnmpAgentTest, LongCommunityNeedsLongFormLengths)
{
    SnmpJob job = h.Job(agent, "1.3.6.1.2.1.1.5.0", kGet);
    job.community = env["LONG_COMMUNITY"];
    ASSERT_GE(job.community.size(), 128u);
    EXPECT_EQ(h.Run(std::move(job)), "1.3.6.1.2.1.1.5.0=corvane-agent\r\n");
}

TEST_F(SnmpAgentTest, WrongCommunityTimesOut)
{
    SnmpJob job = h.Job(agent, "1.3.6.1.2.1.1.5.0", kGet);
    job.community = "not-the-community";
    job.timeoutMs = 600;
    EXPECT_EQ(h.Run(std::move(job)), "return code=10004 (Timed out)\r\n");
    EXPECT_EQ(h.Result(), kJobFailed);
}

} // namespace
} // namespace corvane::test
