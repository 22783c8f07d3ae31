// The resolver against servers that misbehave: replies from strangers,
// broken replies, silence, a closed port, and a user who presses Stop.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include "DnsTables.h"
#include "FixtureServers.h"
#include "LookupHarness.h"
#include "TestMessage.h"

namespace corvane::test {
namespace {

using Clock = std::chrono::steady_clock;
const std::string kComplete = "\r\n**complete**\r\n";

std::function<void(TestMessage&)> AnswerA(const char* address4)
{
    return [address4](TestMessage& m) { m.Pointer(12).RecordHead(1).Raw(std::string(address4, 4)).EndData(); };
}

TEST(DnsResolverHostile, TakesOnlyTheReplyFromTheServerWithItsIdentifier)
{
    UdpFixture server([](UdpFixture& s, const UdpFixture::Query& q) {
        s.ReplyFromOtherPort(q, ReplyTo(q.bytes, 1, AnswerA("\xC6\x33\x64\x42")));                 // wrong port
        s.Reply(q, ReplyTo(q.bytes, 1, AnswerA("\xC6\x33\x64\x43"), q.Id() ^ 0x5A5A));             // wrong id
        s.Reply(q, {q.bytes[0]});                                                                 // too short
        s.Reply(q, ReplyTo(q.bytes, 1, AnswerA("\xC6\x33\x64\x07")));
    });
    LookupHarness h;
    EXPECT_EQ(h.Run(h.Job("127.0.0.1", "www.corvane.test.", kLookupA, false, server.Port())),
              "www.corvane.test.\r\n    198.51.100.7\r\n" + kComplete);
    EXPECT_EQ(server.QueriesSeen(), 1);   // one query, no retry
    const std::vector<std::pair<unsigned, WPARAM>> notices = {
        {WM_TOOL_JOB, 0}, {WM_TOOL_JOB, WPARAM(-1)}, {WM_TOOL_STATE, 0}};
    EXPECT_EQ(h.Notices(), notices);
    EXPECT_NE(h.StatesAtNotices().at(1), kRunIdle) << "the end notice came after the job was idle";
    EXPECT_EQ(h.State()->load(), kRunIdle);
}

TEST(DnsResolverHostile, WaitsTheWholeTimeoutThroughWrongReplies)
{
    UdpFixture server([](UdpFixture& s, const UdpFixture::Query& q) {
        for (int i = 1; i <= 3; ++i)
            s.Reply(q, ReplyTo(q.bytes, 0, [](TestMessage&) {}, q.Id() + i));
    });
    LookupHarness h;
    LookupJob job = h.Job("127.0.0.1", "www.corvane.test", kLookupA, false, server.Port());
    job.timeoutMs = 2500;   // two one-second waits
    const auto start = Clock::now();
    EXPECT_EQ(h.Run(job), "Timed out: no reply from 127.0.0.1 port " + std::to_string(server.Port()) + "\r\n" +
                              kComplete);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1900));
}

TEST(DnsResolverHostile, AClosedPortIsReportedAtOnce)
{
    const uint16_t port = UnusedUdpPort();
    LookupHarness h;
    const auto start = Clock::now();
    EXPECT_EQ(h.Run(h.Job("127.0.0.1", "www.corvane.test", kLookupA, false, port)),   // 15-second timeout
              "Connection Refused: no name server at 127.0.0.1 port " + std::to_string(port) + "\r\n" + kComplete);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
}

TEST(DnsResolverHostile, BrokenRepliesEndThePrintingQuietly)
{
    struct Case {
        const char* what;
        std::function<Bytes(const Bytes& query)> reply;
        std::string printed;
    } cases[] = {
        {"compression loop in an answer",
         [](const Bytes& q) {
             return ReplyTo(q, 2, [](TestMessage& m) {
                 AnswerA("\xC6\x33\x64\x07")(m);
                 const uint16_t here = uint16_t(m.Size());
                 m.Labels("x").Pointer(here).RecordHead(1).Raw("abcd").EndData();
             });
         },
         "www.corvane.test.\r\n    198.51.100.7\r\n"},
        {"record running past the end",
         [](const Bytes& q) {
             return ReplyTo(q, 2, [](TestMessage& m) {
                 AnswerA("\xC6\x33\x64\x07")(m);
                 m.Pointer(12).U16(1).U16(1).U32(60).U16(300).Raw("\xC6\x33\x64\x08");
             });
         },
         "www.corvane.test.\r\n    198.51.100.7\r\n"},
        {"more records counted than present",
         [](const Bytes& q) {
             auto r = ReplyTo(q, 1, AnswerA("\xC6\x33\x64\x07"));
             r[7] = 200;   // answers
             r[9] = 7;     // authority records
             return r;
         },
         "www.corvane.test.\r\n    198.51.100.7\r\n"},
        {"reply cut inside the header", [](const Bytes& q) { return Bytes{q[0], q[1], 0x85, 0x80}; }, ""},
    };
    for (const auto& c : cases) {
        UdpFixture server([&](UdpFixture& s, const UdpFixture::Query& q) { s.Reply(q, c.reply(q.bytes)); });
        LookupHarness h;
        EXPECT_EQ(h.Run(h.Job("127.0.0.1", "www.corvane.test", kLookupA, false, server.Port())),
                  c.printed + kComplete)
            << c.what;
        LookupHarness verbose;   // and verbose, where more is read: no crash, same ending
        std::string text = verbose.Run(verbose.Job("127.0.0.1", "www.corvane.test", kLookupA, true, server.Port()));
        EXPECT_TRUE(text.ends_with(kComplete)) << c.what;
    }
}

TEST(DnsResolverHostile, StopDuringTheWaitCancels)
{
    UdpFixture silent([](UdpFixture&, const UdpFixture::Query&) {});
    LookupHarness h;
    ASSERT_TRUE(StartLookupJob(h.Job("127.0.0.1", "www.corvane.test", kLookupMX, false, silent.Port())));
    for (int i = 0; i < 500 && silent.QueriesSeen() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(silent.QueriesSeen(), 1);
    h.State()->store(kRunStop);
    ASSERT_TRUE(h.WaitIdle(5000));   // well before the 15-second timeout
    EXPECT_EQ(h.Text(), "*** cancelled ***\r\n");
}

TEST(DnsResolverHostile, StopBeforeTheSendSendsNothing)
{
    UdpFixture server([](UdpFixture&, const UdpFixture::Query&) {});
    LookupHarness h;
    h.State()->store(kRunStop);
    RunLookupJob(h.Job("127.0.0.1", "www.corvane.test", kLookupA, false, server.Port()));
    EXPECT_EQ(h.Text(), "*** cancelled ***\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(server.QueriesSeen(), 0);
}

TEST(DnsResolverHostile, NamesThatCannotBeSentOrServersThatCannotBeFound)
{
    LookupHarness h;
    EXPECT_EQ(h.Run(h.Job("", "www.corvane.test", kLookupA)), "couldn't resolve the nameserver name!\r\n");
    LookupHarness bad;
    EXPECT_EQ(bad.Run(bad.Job("127.0.0.1", std::string(64, 'x') + ".test", kLookupA, false, UnusedTcpPort())),
              "ERROR: internal error, res_mkquery failed\r\n");
}

} // namespace
} // namespace corvane::test
