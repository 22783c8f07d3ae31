// The SNMP worker against agents of our own that misbehave: noise, replies
// with another request ID or from another port, silence (Stop), a walk that
// runs on into a subtree whose names begin with the same text, and What
// texts that are no identifier.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include "FakeAgent.h"
#include "JobHarness.h"
#include "TestReply.h"

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kAgentAddr = "127.0.51.20";
constexpr int kGet = 0, kWalk = 2;

Bytes Answer(uint8_t id, std::string_view oidHex, const Bytes& value)
{
    return Response("public", id, Binding(oidHex, value));
}

TEST(SnmpHostileTest, OnlyTheAgentsReplyWithOurIdCounts)
{
    FakeAgent agent(kAgentAddr, [](const std::vector<uint8_t>& q) {
        const uint8_t id = ParseRequest(q).id;
        const Bytes good = Answer(id, "2B 06 01 02 01 01 05 00", Tlv(0x04, Text("right")));
        return std::vector<FakeReply>{
            {Hex("DE AD BE EF"), false},                                                  // noise
            {Answer(uint8_t(id + 1), "2B 06 01 02 01 01 05 00", Tlv(0x04, Text("stale"))), false},
            {Answer(id, "2B 06 01 02 01 01 05 00", Tlv(0x04, Text("forged"))), true},    // other port
            {good, false},
        };
    });
    JobHarness h;
    EXPECT_EQ(h.Run(h.Job(kAgentAddr, "1.3.6.1.2.1.1.5.0", kGet, agent.Port())), "1.3.6.1.2.1.1.5.0=right\r\n");
}

TEST(SnmpHostileTest, NothingButWrongRepliesIsATimeOut)
{
    FakeAgent agent(kAgentAddr, [](const std::vector<uint8_t>& q) {
        const uint8_t id = ParseRequest(q).id;
        return std::vector<FakeReply>{{Answer(uint8_t(id ^ 0x80), "2B 06 01", Hex("02 01 01")), false},
                                      {Answer(id, "2B 06 01", Hex("02 01 01")), true}};
    });
    JobHarness h;
    SnmpJob job = h.Job(kAgentAddr, "1.3.6.1.2.1.1.5.0", kGet, agent.Port());
    job.timeoutMs = 500;
    EXPECT_EQ(h.Run(std::move(job)), "return code=10004 (Timed out)\r\n");
}

TEST(SnmpHostileTest, StopDuringAWalkEndsTheWaitAtOnce)
{
    FakeAgent agent(kAgentAddr, [](const std::vector<uint8_t>&) { return std::vector<FakeReply>{}; });
    JobHarness h;
    ASSERT_TRUE(h.Start(h.Job(kAgentAddr, "1.3.6.1.2.1", kWalk, agent.Port())));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (agent.Requests() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    const auto stopAt = std::chrono::steady_clock::now();
    h.runState->store(kRunStop);
    h.socket->Cancel();   // what the page does after its short grace
    ASSERT_TRUE(h.WaitEnded(5s));
    EXPECT_LT(std::chrono::steady_clock::now() - stopAt, 1s);
    EXPECT_EQ(h.Text(), "return code=10004 (Timed out)\r\n**cancelled**\r\n");
    EXPECT_EQ(h.Result(), kJobCancelled);
}

// An agent with 1.3.6.1.2.1.1.1.0, then 1.3.6.1.2.1.10.1.0, then 1.3.6.1.2.1.2.1.0.
TEST(SnmpHostileTest, TheWalksSubtreeTestIsOnText)
{
    const std::map<Bytes, std::pair<std::string, Bytes>> next = {
        {Hex("2B 06 01 02 01 01"), {"2B 06 01 02 01 01 01 00", Tlv(0x04, Text("Router"))}},
        {Hex("2B 06 01 02 01 01 01 00"), {"2B 06 01 02 01 0A 01 00", Hex("02 01 07")}},
        {Hex("2B 06 01 02 01 0A 01 00"), {"2B 06 01 02 01 02 01 00", Hex("02 01 02")}},
    };
    FakeAgent agent(kAgentAddr, [&](const std::vector<uint8_t>& q) {
        const ParsedRequest p = ParseRequest(q);
        const auto it = next.find(p.oid);
        if (it == next.end())
            return std::vector<FakeReply>{};
        return std::vector<FakeReply>{{Answer(p.id, it->second.first, it->second.second), false}};
    });
    JobHarness h;
    EXPECT_EQ(h.Run(h.Job(kAgentAddr, "1.3.6.1.2.1.1", kWalk, agent.Port())),
              "1.3.6.1.2.1.1.1.0\tRouter\r\n\r\n1.3.6.1.2.1.10.1.0\t7");
    EXPECT_EQ(h.What(), "1.3.6.1.2.1.10.1.0");
    EXPECT_EQ(agent.Requests(), 3) << "the third name is past What: not shown, no fourth request";
}

TEST(SnmpHostileTest, WhatThatIsNoIdentifier)
{
    for (const char* what : {"", "sysDescr", "0.1.2", "17"}) {
        JobHarness h;
        EXPECT_EQ(h.Run(h.Job(kAgentAddr, what, kGet, 9)), std::string(what) + " - Unknown object\r\n");
        EXPECT_EQ(h.Result(), kJobFailed);
    }
}

} // namespace
} // namespace corvane::test
