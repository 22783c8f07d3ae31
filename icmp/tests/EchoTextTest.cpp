// The texts and numbers of echo work: payload, status texts, type names,
// ping statistics and lines, the source route block.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>
#include "EchoPayload.h"
#include "EchoStatusText.h"
#include "PingStatistics.h"
#include "PingWorker.h"
#include "ServiceAvailability.h"
#include "SourceRoute.h"
#include "platform/Messages.h"

namespace corvane {
namespace {

std::string AsText(const std::vector<uint8_t>& v)
{
    return std::string(v.begin(), v.end());
}

TEST(EchoPayload, RepeatsOrCutsTheText)
{
    const std::string text(kEchoPayloadText);
    ASSERT_EQ(text.size(), 47u);
    EXPECT_EQ(AsText(BuildEchoData(100)), text + text + text.substr(0, 6));
    EXPECT_EQ(AsText(BuildEchoData(20)), text.substr(0, 20));
    EXPECT_EQ(AsText(BuildEchoData(47)), text);
    EXPECT_TRUE(BuildEchoData(0).empty());
    auto probe = BuildProbeData(50);
    EXPECT_EQ(AsText(probe).substr(0, 47), text);
    EXPECT_EQ(probe[47], 0);
    EXPECT_EQ(probe[49], 0);
}

TEST(EchoStatusText, UsesTheServiceTexts)
{
    EXPECT_EQ(EchoStatusText(11010), "Timed out");
    EXPECT_EQ(EchoStatusText(11001), "buffer too small");
    EXPECT_EQ(ErrorText(11001), "Host name not resolved") << "the plain error text differs";
    EXPECT_EQ(EchoStatusText(11013), "TTL expired during transit");
    EXPECT_EQ(EchoStatusText(11002), "Network Unreachable");
    EXPECT_EQ(EchoStatusText(11018), "bad destination");
    EXPECT_EQ(EchoStatusText(0), "return code 0");
    EXPECT_EQ(EchoStatusText(-1), "return code 4294967295");
}

TEST(IcmpTypeName, TableAndOutOfRange)
{
    EXPECT_STREQ(IcmpTypeName(0), "Echo Reply");
    EXPECT_STREQ(IcmpTypeName(3), "DestUnrchbl");
    EXPECT_STREQ(IcmpTypeName(11), "Time Exceed");
    EXPECT_STREQ(IcmpTypeName(16), "InfoRply");
    EXPECT_STREQ(IcmpTypeName(17), "Out-of-range");
    EXPECT_STREQ(IcmpTypeName(-1), "Out-of-range");
}

TEST(PingStatistics, LossMinimumMaximumAndAverage)
{
    struct Case {
        const char* what;
        std::vector<uint32_t> answers;   // round trips of the echoes answered
        uint32_t sent;
        const char* text;
    };
    const Case cases[] = {
        {"nothing answered", {}, 3,
         "3 packets sent; 0 packets received; 100% lost.\r\nRound trip times (ms): Minimum: 0, Maximum: 0, Average: 0"},
        {"0 ms only", {0, 0}, 2,
         "2 packets sent; 2 packets received; 0% lost.\r\nRound trip times (ms): Minimum: 0, Maximum: 0, Average: 0"},
        {"two of three", {0, 0}, 3,
         "3 packets sent; 2 packets received; 33% lost.\r\nRound trip times (ms): Minimum: 0, Maximum: 0, Average: 0"},
        {"one of three", {10}, 3,
         "3 packets sent; 1 packets received; 66% lost.\r\nRound trip times (ms): Minimum: 10, Maximum: 10, Average: 10"},
        {"average truncated", {10, 3, 4}, 3,
         "3 packets sent; 3 packets received; 0% lost.\r\nRound trip times (ms): Minimum: 3, Maximum: 10, Average: 5"},
        {"0 ms among slower replies", {5, 0, 7}, 3,
         "3 packets sent; 3 packets received; 0% lost.\r\nRound trip times (ms): Minimum: 0, Maximum: 7, Average: 4"},
        {"0 ms last", {9, 8, 0}, 4,
         "4 packets sent; 3 packets received; 25% lost.\r\nRound trip times (ms): Minimum: 0, Maximum: 9, Average: 5"},
    };
    for (const Case& c : cases) {
        PingStatistics s;
        for (uint32_t rt : c.answers)
            s.AddAnswer(rt);
        EXPECT_EQ(s.Text(c.sent), c.text) << c.what;
    }
}

TEST(PingPacketLine, SuccessAndFailureForms)
{
    EchoJob job;
    inet_pton(AF_INET, "127.0.0.1", &job.target.sin_addr);
    EXPECT_EQ(PingPacketLine(job, 2, 0, 7),
              "ping 127.0.0.1          packet 2            round trip time = 7 ms.  successful\r\n");
    EXPECT_EQ(PingPacketLine(job, 3, 11010, 0),
              "ping 127.0.0.1          packet 3            failed, retcode = 11010 (Timed Out)\r\n");
    EXPECT_EQ(PingPacketLine(job, 1, -1, 0),
              "ping 127.0.0.1          packet 1            failed, retcode = -1 ([-1])\r\n");
}

TEST(SourceRoute, GatewaysInOrderThenTheTarget)
{
    in_addr target{};
    inet_pton(AF_INET, "203.0.113.10", &target);
    auto r = BuildSourceRoute("somehost,198.51.100.2,not-an-address,198.51.100.6", target);
    EXPECT_EQ(r.gateways, 2);
    EXPECT_EQ(r.block[0], 0x83);
    EXPECT_EQ(r.block[1], 15);
    EXPECT_EQ(r.block[2], 4);
    const uint8_t expect[] = {198, 51, 100, 2, 198, 51, 100, 6, 203, 0, 113, 10};
    EXPECT_EQ(0, std::memcmp(&r.block[3], expect, sizeof expect));
    EXPECT_EQ(r.block[15], 0);
    EXPECT_EQ(HostPart("somehost,198.51.100.2"), "somehost");

    std::string many = "h";
    for (int i = 1; i <= 10; ++i)
        many += ",198.51.100." + std::to_string(i);
    r = BuildSourceRoute(many, target);
    EXPECT_EQ(r.gateways, 8) << "at most eight gateways";
    EXPECT_EQ(r.block[1], 39);
}

TEST(ServiceAvailability, NamesTheSettingOrTheSocketError)
{
    std::string text = DescribeServiceUnavailable(EACCES, EPERM, "1 0");
    EXPECT_NE(text.find("net.ipv4.ping_group_range = 1 0"), std::string::npos) << text;
    EXPECT_NE(text.find("corvane-icmp-helper"), std::string::npos) << text;
    text = DescribeServiceUnavailable(EACCES, EMFILE, "1 0");
    EXPECT_EQ(text.find("ping_group_range"), std::string::npos) << text;
    EXPECT_NE(text.find("ICMP service not available"), std::string::npos) << text;
}

} // namespace
} // namespace corvane
