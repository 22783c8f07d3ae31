// The probe and Quote against openbsd-inetd's own time, daytime and echo
// services and fortune as a Quote of the Day server (tests/peers/textproto).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ctime>
#include <regex>
#include "PeerEnv.h"
#include "QuoteJob.h"
#include "ServiceProbe.h"
#include "TextFixtures.h"

namespace corvane::test {
namespace {

class InetdPeer : public ::testing::Test {
protected:
    void SetUp() override
    {
        address = TextPeerEnv()["PEER_ADDR"];
        if (address.empty())
            GTEST_SKIP() << "needs the textproto peer (root)";
        inet_pton(AF_INET, address.c_str(), &job.server.sin_addr);
        job.stop = MakeStopFlag();
    }
    int Probe(uint16_t port, std::string greeting, std::string command = "", std::string reply = "",
              std::string disconnect = "")
    {
        return ProbeService(job, {port, 5000, greeting, command, reply, disconnect}, &replyLine);
    }

    std::string address;
    ProbeJob job;
    std::string replyLine;
};

TEST_F(InetdPeer, TimeServiceGivesTheClock)
{
    EXPECT_EQ(Probe(37, "?"), 0);
    EXPECT_EQ(job.error, kProbeOk);
    EXPECT_LE(std::abs(int64_t(job.timeValue) - int64_t(std::time(nullptr))), 5);
    EXPECT_TRUE(std::regex_match(replyLine, std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d)"))) << replyLine;
    EXPECT_LT(job.connectMs, 1000u);
}

TEST_F(InetdPeer, DaytimeGreetingAgainstPatterns)
{
    EXPECT_EQ(Probe(13, "???"), 0);
    EXPECT_FALSE(replyLine.empty());
    EXPECT_EQ(Probe(13, "%0"), -1);
    EXPECT_EQ(job.error, kProbeReplyMismatch);
}

TEST_F(InetdPeer, EchoAnswersTheDecodedCommand)
{
    EXPECT_EQ(Probe(7, "", "PING\\t1\\R\\N", "PING\\I1%13\\J", "QUIT%13%10"), 0);
    EXPECT_EQ(replyLine, "PING\t1");
    EXPECT_EQ(Probe(7, "", "PING\\R\\N", "PONG"), -1);
    EXPECT_EQ(job.error, kProbeReplyMismatch);
}

TEST_F(InetdPeer, QuoteOfTheDayFromFortune)
{
    JobHarness h;
    QuoteJob q;
    q.page = h.Page();
    q.output = h.Output();
    q.server = address;
    q.runState = h.State();
    h.State()->store(kRunBusy);
    EXPECT_EQ(RunQuoteJob(q), kJobAnswered);
    EXPECT_EQ(h.Text(), "A quote of the day for Corvane's tests,\r\n<9>indented with a tab.\r\n\r\n");
    EXPECT_EQ(h.Notices(), EndedWith(kJobAnswered));
}

} // namespace
} // namespace corvane::test
