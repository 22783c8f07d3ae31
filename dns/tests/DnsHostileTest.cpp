// The resolver and the zone listing against servers that misbehave: replies
// from strangers, broken replies, silence, and a user who presses Stop.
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

// A reply to `query` (its identifier unless `id` is given, its question)
// with the answers that `body` writes.
Bytes ReplyTo(const Bytes& query, uint16_t answers, const std::function<void(TestMessage&)>& body, int id = -1,
              uint16_t flags = 0x8580)
{
    TestMessage m;
    m.Header(id < 0 ? uint16_t(query[0] << 8 | query[1]) : uint16_t(id), flags, 1, answers);
    m.Raw(std::string(query.begin() + 12, query.end()));
    body(m);
    return m.Bytes();
}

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
    EXPECT_EQ(h.Run(job), "Timed out\r\n" + kComplete);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1900));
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

// ---- zone listing over TCP ----------------------------------------------------

void Soa(TestMessage& m, const char* owner, uint32_t serial)
{
    m.Name(owner).RecordHead(6).Name("ns1.corvane.test").Name("hostmaster.corvane.test");
    m.U32(serial).U32(3600).U32(900).U32(604800).U32(300).EndData();
}

// A transfer message (id 0) of `records` records written by `body`.
Bytes TransferMessage(uint16_t records, const std::function<void(TestMessage&)>& body, uint16_t flags = 0x8400)
{
    TestMessage m;
    m.Header(0, flags, 1, records).Question("corvane.test", 252);
    body(m);
    return m.Bytes();
}

void HostRecords(TestMessage& m, int first, int count)
{
    for (int i = first; i < first + count; ++i)
        m.Name("h" + std::to_string(i) + ".corvane.test").RecordHead(1).Raw("\xC6\x33\x64\x07").EndData();
}

// Answers the SOA check, then sends `transfer` after the AXFR query.
TcpFixture::Session Transfer(std::vector<Bytes> transfer, bool closeEarly = false)
{
    return [transfer = std::move(transfer), closeEarly](int fd) {
        Bytes soaQuery = TcpFixture::ReadMessage(fd);
        if (soaQuery.size() < 12)
            return;
        TcpFixture::SendFramed(fd, ReplyTo(soaQuery, 1, [](TestMessage& m) { Soa(m, "corvane.test", 7); }, -1, 0x8400));
        if (TcpFixture::ReadMessage(fd).empty())
            return;
        for (const auto& part : transfer)
            TcpFixture::SendRaw(fd, part);
        if (!closeEarly)
            TcpFixture::WaitForClose(fd, 3000);
    };
}

Bytes Framed(const Bytes& msg)
{
    Bytes out{uint8_t(msg.size() >> 8), uint8_t(msg.size())};
    out.insert(out.end(), msg.begin(), msg.end());
    return out;
}

std::string ListZoneFrom(uint16_t port, const std::string& zone = "corvane.test", bool verbose = false)
{
    LookupHarness h;
    LookupJob job = h.Job("127.0.0.1", zone, kLookupZone, verbose, port);
    job.zoneWaitMs = 1000;
    return h.Run(job);
}

std::string LastLines(const std::string& text, size_t n)
{
    size_t at = text.size();
    for (size_t i = 0; i <= n && at != std::string::npos && at > 0; ++i)
        at = text.rfind("\r\n", at - 1);
    return at == std::string::npos ? text : text.substr(at + 2);
}

TEST(ZoneListingHostile, TakesTransferMessagesFarBeyondAKilobyte)
{
    Bytes first = TransferMessage(301, [](TestMessage& m) {
        Soa(m, "corvane.test", 7);
        HostRecords(m, 0, 300);
    });
    Bytes second = TransferMessage(1001, [](TestMessage& m) {
        HostRecords(m, 300, 1000);
        Soa(m, "corvane.test", 7);
    });
    ASSERT_GT(first.size(), 8000u);
    ASSERT_GT(second.size(), 30000u);
    TcpFixture server(Transfer({Framed(first), Framed(second)}));
    const std::string text = ListZoneFrom(server.Port());
    EXPECT_NE(text.find("h1299           IN A     198.51.100.7\r\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with(";** Received 1301 records for corvane.test from 127.0.0.1\r\n\r\n")) << LastLines(text, 3);
}

TEST(ZoneListingHostile, BrokenMessagesLoseOnlyTheirOwnRecords)
{
    std::vector<Bytes> parts;
    parts.push_back(Framed(TransferMessage(2, [](TestMessage& m) {
        Soa(m, "corvane.test", 7);
        HostRecords(m, 0, 1);
    })));
    parts.push_back(Framed(TransferMessage(9, [](TestMessage& m) { HostRecords(m, 1, 2); })));   // counts 9, holds 2
    parts.push_back(Framed(TransferMessage(3, [](TestMessage& m) {
        HostRecords(m, 3, 1);
        const uint16_t here = uint16_t(m.Size());
        m.Labels("x").Pointer(here).RecordHead(1).Raw("abcd").EndData();   // pointer loop
        HostRecords(m, 4, 1);                                                // lost with it
    })));
    parts.push_back(Framed(TransferMessage(2, [](TestMessage& m) {
        HostRecords(m, 5, 1);
        m.Name("cut.corvane.test").U16(1).U16(1).U32(60).U16(400).Raw("abcd");   // runs past the end
    })));
    Bytes partial = Framed(TransferMessage(2, [](TestMessage& m) { HostRecords(m, 6, 2); }));
    const size_t claimed = partial.size() - 2 + 40;   // 40 bytes more than it sends, then the connection closes
    partial[0] = uint8_t(claimed >> 8);
    partial[1] = uint8_t(claimed);
    parts.push_back(partial);
    TcpFixture server(Transfer(parts, true));
    const std::string text = ListZoneFrom(server.Port());
    for (int i : {0, 1, 2, 3, 5, 6, 7})
        EXPECT_NE(text.find("h" + std::to_string(i) + " "), std::string::npos) << i;
    EXPECT_EQ(text.find("h4 "), std::string::npos);
    EXPECT_TRUE(text.ends_with(";** Received 8 records for corvane.test from 127.0.0.1\r\n\r\n")) << LastLines(text, 3);
}

TEST(ZoneListingHostile, AnErrorInTheTransferEndsIt)
{
    TcpFixture server(Transfer({Framed(TransferMessage(2,
                                                       [](TestMessage& m) {
                                                           Soa(m, "corvane.test", 7);
                                                           HostRecords(m, 0, 1);
                                                       })),
                                Framed(TransferMessage(1, [](TestMessage& m) { HostRecords(m, 1, 1); }, 0x8402)),
                                Framed(TransferMessage(1, [](TestMessage& m) { HostRecords(m, 2, 1); }))}));
    const std::string text = ListZoneFrom(server.Port());
    EXPECT_EQ(text.find("h1 "), std::string::npos);
    EXPECT_TRUE(text.ends_with(";** Received 2 records for corvane.test from 127.0.0.1\r\n\r\n")) << LastLines(text, 3);
}

TEST(ZoneListingHostile, RecordsShowWhileTheServerStalls)
{
    TcpFixture server(Transfer({Framed(TransferMessage(2, [](TestMessage& m) {
        Soa(m, "corvane.test", 7);
        HostRecords(m, 0, 1);
    }))}));
    LookupHarness h;
    LookupJob job = h.Job("127.0.0.1", "corvane.test", kLookupZone, false, server.Port());
    job.zoneWaitMs = 3000;
    ASSERT_TRUE(StartLookupJob(job));
    for (int i = 0; i < 200 && h.Text().find("h0 ") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(h.Text().find("h0 "), std::string::npos);   // shown before the wait for more ends
    EXPECT_NE(h.State()->load(), kRunIdle);
    ASSERT_TRUE(h.WaitIdle(10000));
    EXPECT_TRUE(h.Text().ends_with(";** Received 2 records for corvane.test from 127.0.0.1\r\n\r\n")) << h.Text();
}

TEST(ZoneListingHostile, FailuresBeforeTheTransfer)
{
    TcpFixture refusing([](int fd) {
        Bytes q = TcpFixture::ReadMessage(fd);
        if (q.size() >= 12)
            TcpFixture::SendFramed(fd, ReplyTo(q, 0, [](TestMessage&) {}, -1, 0x8405));   // authoritative REFUSED
    });
    EXPECT_EQ(ListZoneFrom(refusing.Port(), "10.1"),   // a network number asks for its reverse zone
              "ERROR: Got an authoritative REFUSED response from 127.0.0.1 for 1.10.in-addr.arpa\r\n\r\n");

    TcpFixture silent([](int fd) { TcpFixture::WaitForClose(fd, 3000); });
    EXPECT_EQ(ListZoneFrom(silent.Port(), "corvane.test", true),
              "Connected to 127.0.0.1\r\nERROR: no return on 1st SOA packet\r\n\r\n");

    EXPECT_EQ(ListZoneFrom(UnusedTcpPort()), "ERROR: Failed to connect to 127.0.0.1\r\n\r\n");

    TcpFixture closing([](int) {});
    EXPECT_EQ(ListZoneFrom(closing.Port()), "ERROR: no return on 1st SOA packet\r\n\r\n");
}

} // namespace
} // namespace corvane::test
