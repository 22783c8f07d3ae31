// The zone listing against servers that misbehave: broken and refused
// transfers, servers that stall, trickle or never finish, and a user who
// presses Stop.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <unistd.h>
#include <arpa/inet.h>
#include <sys/socket.h>
#include "DnsTables.h"
#include "FixtureServers.h"
#include "LookupHarness.h"
#include "TestMessage.h"

namespace corvane::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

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

Bytes Framed(const Bytes& msg)
{
    Bytes out{uint8_t(msg.size() >> 8), uint8_t(msg.size())};
    out.insert(out.end(), msg.begin(), msg.end());
    return out;
}

// The opening message: the SOA and h0.
Bytes Opening()
{
    return Framed(TransferMessage(2, [](TestMessage& m) {
        Soa(m, "corvane.test", 7);
        HostRecords(m, 0, 1);
    }));
}

// Answers the SOA check; true once the AXFR query is in.
bool AcceptTransfer(int fd)
{
    Bytes soaQuery = TcpFixture::ReadMessage(fd);
    if (soaQuery.size() < 12)
        return false;
    TcpFixture::SendFramed(fd, ReplyTo(soaQuery, 1, [](TestMessage& m) { Soa(m, "corvane.test", 7); }, -1, 0x8400));
    return !TcpFixture::ReadMessage(fd).empty();
}

// Answers the SOA check, then sends `transfer` after the AXFR query.
TcpFixture::Session Transfer(std::vector<Bytes> transfer, bool closeEarly = false, int holdMs = 3000)
{
    return [transfer = std::move(transfer), closeEarly, holdMs](int fd) {
        if (!AcceptTransfer(fd))
            return;
        for (const auto& part : transfer)
            TcpFixture::SendRaw(fd, part);
        if (!closeEarly)
            TcpFixture::WaitForClose(fd, holdMs);
    };
}

std::string ListZoneFrom(uint16_t port, const std::string& zone = "corvane.test", bool verbose = false)
{
    LookupHarness h;
    LookupJob job = h.Job("127.0.0.1", zone, kLookupZone, verbose, port);
    job.zoneLimits.messageTimeMs = 1000;
    return h.Run(job);
}

std::string LastLines(const std::string& text, size_t n)
{
    size_t at = text.size();
    for (size_t i = 0; i <= n && at != std::string::npos && at > 0; ++i)
        at = text.rfind("\r\n", at - 1);
    return at == std::string::npos ? text : text.substr(at + 2);
}

std::string Received(unsigned records)
{
    return ";** Received " + std::to_string(records) + " records for corvane.test from 127.0.0.1\r\n\r\n";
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
    EXPECT_TRUE(text.ends_with("h1299           IN A     198.51.100.7\r\n" + Received(1301))) << LastLines(text, 3);
}

TEST(ZoneListingHostile, BrokenMessagesLoseOnlyTheirOwnRecords)
{
    std::vector<Bytes> parts;
    parts.push_back(Opening());
    parts.push_back(Framed(TransferMessage(9, [](TestMessage& m) { HostRecords(m, 1, 2); })));   // counts 9, holds 2
    parts.push_back(Framed(TransferMessage(3, [](TestMessage& m) {
        HostRecords(m, 3, 1);
        const uint16_t here = uint16_t(m.Size());
        m.Labels("x").Pointer(here).RecordHead(1).Raw("abcd").EndData();   // owner in a pointer loop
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
    EXPECT_TRUE(text.ends_with("\r\n;** Stopped: 127.0.0.1 closed the connection before the closing SOA\r\n" +
                               Received(8)))
        << LastLines(text, 3);
}

// One record whose data cannot be read (a HINFO cut inside its first
// string) is passed over by its length; the rest of its message and of the
// transfer is listed and counted.
TEST(ZoneListingHostile, AnUnreadableRecordLosesOnlyItself)
{
    std::vector<Bytes> parts;
    parts.push_back(Framed(TransferMessage(6, [](TestMessage& m) {
        Soa(m, "corvane.test", 7);
        HostRecords(m, 0, 1);
        m.Name("bad.corvane.test").RecordHead(13).U8(5).Raw("ab").EndData();
        m.Name("isdn.corvane.test").RecordHead(20).CharString("150862028003217").EndData();   // address only: legal
        HostRecords(m, 1, 2);
    })));
    parts.push_back(Framed(TransferMessage(2, [](TestMessage& m) {
        HostRecords(m, 3, 1);
        Soa(m, "corvane.test", 7);
    })));
    TcpFixture server(Transfer(parts));
    const std::string text = ListZoneFrom(server.Port());
    EXPECT_NE(text.find("h0              IN A     198.51.100.7\r\n"
                        "; unreadable HINFO record for bad.corvane.test.: \\# 3 056162\r\n"
                        "isdn            IN ISDN  \"150862028003217\"\r\n"
                        "h1              IN A     198.51.100.7\r\n"
                        "h2              IN A     198.51.100.7\r\n"
                        "h3              IN A     198.51.100.7\r\n" +
                        Received(7)),
              std::string::npos)
        << text;
}

TEST(ZoneListingHostile, AnErrorInTheTransferEndsIt)
{
    TcpFixture server(Transfer({Opening(),
                                Framed(TransferMessage(1, [](TestMessage& m) { HostRecords(m, 1, 1); }, 0x8402)),
                                Framed(TransferMessage(1, [](TestMessage& m) { HostRecords(m, 2, 1); }))}));
    const std::string text = ListZoneFrom(server.Port());
    EXPECT_EQ(text.find("h1 "), std::string::npos);
    EXPECT_TRUE(text.ends_with("h0              IN A     198.51.100.7\r\n"
                               ";** Stopped: 127.0.0.1 answered SERVER_ERR\r\n" +
                               Received(2)))
        << LastLines(text, 3);
}

TEST(ZoneListingHostile, RecordsShowWhileTheServerStalls)
{
    TcpFixture server(Transfer({Opening()}, false, 8000));
    LookupHarness h;
    LookupJob job = h.Job("127.0.0.1", "corvane.test", kLookupZone, false, server.Port());
    job.zoneLimits.messageTimeMs = 3000;
    ASSERT_TRUE(StartLookupJob(job));
    for (int i = 0; i < 200 && h.Text().find("h0 ") == std::string::npos; ++i)
        std::this_thread::sleep_for(milliseconds(10));
    EXPECT_NE(h.Text().find("h0 "), std::string::npos);   // shown before the wait for more ends
    EXPECT_NE(h.State()->load(), kRunIdle);
    ASSERT_TRUE(h.WaitIdle(10000));
    EXPECT_TRUE(h.Text().ends_with(";** Stopped: no complete message from 127.0.0.1 within 3 seconds\r\n" +
                                   Received(2)))
        << h.Text();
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

// ---- servers that never finish, and Stop ------------------------------------

// Sends `msg` one byte every 50 ms until the client goes (at most 60 s).
void Trickle(int fd, const Bytes& msg)
{
    for (size_t i = 0; i < 1200; ++i) {
        if (!TcpFixture::SendRaw(fd, {msg[i % msg.size()]}))
            return;
        std::this_thread::sleep_for(milliseconds(50));
    }
}

// After the opening message, host records message after message with no
// closing SOA, until the client goes (at most 60 s).
void Endless(int fd)
{
    const auto until = Clock::now() + std::chrono::seconds(60);
    for (int first = 1; Clock::now() < until; first += 50)
        if (!TcpFixture::SendFramed(fd, TransferMessage(50, [first](TestMessage& m) { HostRecords(m, first, 50); })))
            return;
}

enum class Misbehaviour { StallMidMessage, Trickle, Endless, SilentAfterConnect };

TcpFixture::Session Misbehaving(Misbehaviour how)
{
    return [how](int fd) {
        if (how == Misbehaviour::SilentAfterConnect) {
            TcpFixture::WaitForClose(fd, 60000);
            return;
        }
        if (!AcceptTransfer(fd) || !TcpFixture::SendRaw(fd, Opening()))
            return;
        const Bytes next = Framed(TransferMessage(1, [](TestMessage& m) { HostRecords(m, 1, 1); }));
        switch (how) {
        case Misbehaviour::StallMidMessage:
            TcpFixture::SendRaw(fd, Bytes(next.begin(), next.begin() + 9));
            TcpFixture::WaitForClose(fd, 60000);
            break;
        case Misbehaviour::Trickle:
            Trickle(fd, next);
            break;
        default:
            Endless(fd);
            break;
        }
    };
}

struct StoppedListing {
    std::string text;
    Clock::duration stopTook{};
    bool ended = false;
};

// Starts a listing on a worker, presses Stop once `shown` has been listed
// (and the server has had a moment to start misbehaving), and times the end.
StoppedListing StopWhileListing(uint16_t port, const std::string& shown)
{
    LookupHarness h;
    StoppedListing result;
    if (!StartLookupJob(h.Job("127.0.0.1", "corvane.test", kLookupZone, false, port)))
        return result;
    for (int i = 0; i < 500 && h.Text().find(shown) == std::string::npos; ++i)
        std::this_thread::sleep_for(milliseconds(10));
    std::this_thread::sleep_for(milliseconds(500));
    const auto start = Clock::now();
    h.State()->store(kRunStop);
    result.ended = h.WaitIdle(20000);
    result.stopTook = Clock::now() - start;
    result.text = h.Text();
    return result;
}

TEST(ZoneListingHostile, StopEndsAListingThatNeverEnds)
{
    struct Case {
        const char* what;
        Misbehaviour how;
        const char* shown;   // listed before Stop is pressed
    } cases[] = {
        {"server silent after the connect", Misbehaviour::SilentAfterConnect, ""},
        {"server stalling mid-message", Misbehaviour::StallMidMessage, "h0 "},
        {"server trickling a byte at a time", Misbehaviour::Trickle, "h0 "},
        {"transfer without end", Misbehaviour::Endless, "h200 "},
    };
    for (const auto& c : cases) {
        TcpFixture server(Misbehaving(c.how));
        const StoppedListing listing = StopWhileListing(server.Port(), c.shown);
        ASSERT_TRUE(listing.ended) << c.what;
        // A functional bound, not a benchmark: the listing checks at least
        // five times a second.
        EXPECT_LT(listing.stopTook, std::chrono::seconds(3)) << c.what;
        if (c.how == Misbehaviour::SilentAfterConnect)
            EXPECT_EQ(listing.text, "*** cancelled ***\r\n\r\n") << c.what;
        else
            EXPECT_TRUE(listing.text.find(c.shown) != std::string::npos &&
                        listing.text.find("\r\n*** cancelled ***\r\n;** Received ") != std::string::npos &&
                        listing.text.ends_with(" records for corvane.test from 127.0.0.1\r\n\r\n"))
                << c.what << "\n" << LastLines(listing.text, 3);
    }
}

TEST(ZoneListingHostile, StopEndsAConnectThatHangs)
{
    // A listener whose one-place accept queue is full drops further SYNs,
    // so a second connect waits for an answer that never comes.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    std::this_thread::sleep_for(milliseconds(100));

    const StoppedListing listing = StopWhileListing(ntohs(addr.sin_port), "");
    ::close(filler);
    ::close(listener);
    ASSERT_TRUE(listing.ended);
    EXPECT_LT(listing.stopTook, std::chrono::seconds(3));
    EXPECT_EQ(listing.text, "*** cancelled ***\r\n\r\n");
}

TEST(ZoneListingHostile, BoundsEndWhatStopWouldOtherwiseHaveTo)
{
    {
        TcpFixture trickling(Misbehaving(Misbehaviour::Trickle));
        LookupHarness h;
        LookupJob job = h.Job("127.0.0.1", "corvane.test", kLookupZone, false, trickling.Port());
        job.zoneLimits.messageTimeMs = 1500;   // bytes keep coming, but not the whole message
        const std::string text = h.Run(job);
        EXPECT_TRUE(text.ends_with("h0              IN A     198.51.100.7\r\n"
                                   ";** Stopped: no complete message from 127.0.0.1 within 1.5 seconds\r\n" +
                                   Received(2)))
            << LastLines(text, 3);
    }
    {
        TcpFixture endless(Misbehaving(Misbehaviour::Endless));
        LookupHarness h;
        LookupJob job = h.Job("127.0.0.1", "corvane.test", kLookupZone, false, endless.Port());
        job.zoneLimits.maxChars = 20000;
        const std::string text = h.Run(job);
        EXPECT_NE(text.find("\r\n;** Stopped: more than 20000 characters listed\r\n;** Received "), std::string::npos)
            << LastLines(text, 3);
        EXPECT_LT(text.size(), 20000u + 6000u);   // one message of host records past the bound at most
    }
}

} // namespace
} // namespace corvane::test
