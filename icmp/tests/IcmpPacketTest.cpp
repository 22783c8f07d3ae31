// Taking received datagrams apart: headers, ICMP errors, the helper's probe
// matching, the error queue, and that no length of a datagram reads past its end.
#include <gtest/gtest.h>
#include <linux/errqueue.h>
#include <sys/socket.h>
#include <cstring>
#include "ControlMessages.h"
#include "IcmpPacket.h"
#include "ProbeMatch.h"
#include "RawEcho.h"
#include "TestPackets.h"
#include "TraceRaw.h"

namespace corvane {
namespace {

using test::Icmp;
using test::IcmpError;
using test::IcmpErrorAbout;
using test::Ipv4;

constexpr uint32_t kRouter = 0xC6336402;   // 198.51.100.2
constexpr uint32_t kTarget = 0xCB00710A;   // 203.0.113.10

TEST(InternetChecksum, KnownAnswersAndVerifiesToZero)
{
    // Each answer as the two bytes stored on the wire.
    std::vector<uint8_t> carriesTwice;
    for (int i = 0; i < 258; ++i)
        carriesTwice.insert(carriesTwice.end(), {0xff, 0xff});
    carriesTwice.insert(carriesTwice.end(), {0x01, 0x01});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint8_t wire[2];
    };
    const Case cases[] = {
        {"RFC 1071's worked example", {0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6, 0xf7}, {0x22, 0x0d}},
        {"odd length: the last byte is the high half of its word", {0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6},
         {0x23, 0x04}},
        {"one byte", {0x01}, {0xfe, 0xff}},
        {"nothing", {}, {0xff, 0xff}},
        {"an IPv4 header", {0x45, 0x00, 0x00, 0x73, 0x00, 0x00, 0x40, 0x00, 0x40, 0x11, 0x00, 0x00, 0xc0, 0xa8,
                            0x00, 0x01, 0xc0, 0xa8, 0x00, 0xc7}, {0xb8, 0x61}},
        {"a sum whose first fold carries again, in either byte order", carriesTwice, {0xfe, 0xfe}},
        {"a sum whose first fold carries again on this machine", {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01, 0x00},
         {0xfe, 0xff}},
    };
    for (const Case& c : cases) {
        const uint16_t sum = InternetChecksum(c.bytes);
        uint8_t wire[2];
        std::memcpy(wire, &sum, 2);
        EXPECT_EQ(wire[0], c.wire[0]) << c.what;
        EXPECT_EQ(wire[1], c.wire[1]) << c.what;
    }
    // A built request checks out to zero, odd lengths included.
    for (size_t n : {0u, 1u, 7u, 40u}) {
        auto req = BuildEchoRequest(0x1234, 7, std::vector<uint8_t>(n, 0x5a));
        EXPECT_EQ(InternetChecksum(req), 0) << n;
    }
}

TEST(RawIcmpParse, EchoReplyAndQuotedErrors)
{
    auto reply = Ipv4(kTarget, 0x7f000001, Icmp(0, 0, 0xbeef, 3, {1, 2, 3}));
    auto d = ParseRawIcmp(reply);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->icmp.type, 0);
    EXPECT_EQ(d->icmp.identifier, 0xbeef);
    EXPECT_EQ(d->icmpData.size(), 3u);
    EXPECT_FALSE(d->quotesEcho);

    auto exceeded = Ipv4(kRouter, 0x7f000001, IcmpError(11, 0, 0xbeef, 9, kTarget));
    d = ParseRawIcmp(exceeded);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->quotesEcho);
    EXPECT_EQ(d->quoted.identifier, 0xbeef);
    EXPECT_EQ(d->quoted.sequence, 9);
    EXPECT_EQ(ntohl(d->quotedDestination), kTarget);

    // Options in the outer header move the ICMP message along.
    auto withOptions = Ipv4(kTarget, 1, Icmp(0, 0, 5, 6), 1, {1, 1, 1, 0});
    d = ParseRawIcmp(withOptions);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->ip.headerLength, 24);
    EXPECT_EQ(d->icmp.identifier, 5);
}

TEST(RawIcmpParse, EveryTruncationFailsCleanlyOrStaysInside)
{
    auto full = Ipv4(kRouter, 1, IcmpError(3, 1, 0x1111, 2, kTarget), 1, {1, 1, 1, 0});
    for (size_t n = 0; n < full.size(); ++n) {
        std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<long>(n));
        auto d = ParseRawIcmp(cut);   // ASan guards the reads
        if (n < 24 + 8)
            EXPECT_FALSE(d) << n;
        else
            EXPECT_FALSE(d->quotesEcho) << n;   // the quote is incomplete until the very end
        auto m = helper::MatchProbe(cut, 0x1111, 2);
        EXPECT_EQ(m.match == helper::Match::Answer, n == full.size()) << n;
        (void)DescribeDatagram(cut, in_addr{});
    }
    EXPECT_TRUE(ParseRawIcmp(full)->quotesEcho);
}

TEST(RawIcmpParse, RejectsBadHeaderLengthsAndOtherVersions)
{
    auto p = Ipv4(kTarget, 1, Icmp(0, 0, 1, 1));
    p[0] = 0x44;   // IHL 4: shorter than any IPv4 header
    EXPECT_FALSE(ParseRawIcmp(p));
    p[0] = 0x4f;   // IHL 15: 60 bytes, more than the datagram holds
    EXPECT_FALSE(ParseRawIcmp(p));
    p[0] = 0x65;   // version 6
    auto ip = ParseIpHeader(p);
    ASSERT_TRUE(ip);
    EXPECT_EQ(ip->headerLength, 0);
    EXPECT_FALSE(ParseRawIcmp(p));
    auto udp = Ipv4(kTarget, 1, Icmp(0, 0, 1, 1), 17);
    EXPECT_FALSE(ParseRawIcmp(udp));
}

// Which ICMP errors count against our echo: every error type that quotes
// it, and nothing that quotes another message with the same bytes.
TEST(RawIcmpParse, ErrorsCountOnlyWhenTheyQuoteOurEcho)
{
    const uint16_t id = 0x5151, seq = 3;
    auto quotedEcho = [&] { return Ipv4(1, kTarget, Icmp(8, 0, id, seq)); };
    // Our identifier and sequence where an echo request would hold them.
    auto quotedTimestamp = Ipv4(1, kTarget, Icmp(13, 0, id, seq));
    auto quotedUdp = Ipv4(1, kTarget, Icmp(8, 0, id, seq), 17);
    auto quotedEchoReply = Ipv4(1, kTarget, Icmp(0, 0, id, seq));
    struct Case {
        const char* what;
        std::vector<uint8_t> datagram;
        bool ours;
    };
    const Case cases[] = {
        {"destination unreachable", Ipv4(kRouter, 1, IcmpErrorAbout(3, 1, quotedEcho())), true},
        {"source quench", Ipv4(kRouter, 1, IcmpErrorAbout(4, 0, quotedEcho())), true},
        {"time exceeded", Ipv4(kRouter, 1, IcmpErrorAbout(11, 0, quotedEcho())), true},
        {"parameter problem", Ipv4(kRouter, 1, IcmpErrorAbout(12, 0, quotedEcho())), true},
        {"an error about a timestamp request", Ipv4(kRouter, 1, IcmpErrorAbout(11, 0, quotedTimestamp)), false},
        {"an error about a UDP datagram", Ipv4(kRouter, 1, IcmpErrorAbout(11, 0, quotedUdp)), false},
        {"an error about an echo reply", Ipv4(kRouter, 1, IcmpErrorAbout(12, 0, quotedEchoReply)), false},
        {"a timestamp reply quoting nothing", Ipv4(kRouter, 1, Icmp(14, 0, 0, 0, quotedEcho())), false},
    };
    for (const Case& c : cases) {
        auto d = ParseRawIcmp(c.datagram);
        ASSERT_TRUE(d) << c.what;
        EXPECT_EQ(d->quotesEcho, c.ours) << c.what;
        EXPECT_EQ(helper::MatchProbe(c.datagram, id, seq).match == helper::Match::Answer, c.ours) << c.what;
    }
    EXPECT_TRUE(IsIcmpError(12));
}

TEST(RawIcmpParse, AQuotedHeaderLongerThanTheQuoteIsRejected)
{
    // The quote is 28 bytes but its header claims 60. The bytes that follow
    // the datagram in memory look like our echo: a parser that believed the
    // claim would read them and take the error as ours.
    const uint16_t id = 0x6262, seq = 5;
    auto quote = Ipv4(1, kTarget, Icmp(8, 0, id, seq));
    quote[0] = 0x4f;
    const auto datagram = Ipv4(kRouter, 1, IcmpErrorAbout(11, 0, quote));
    std::vector<uint8_t> memory = datagram;
    const size_t quoteStart = 20 + 8;
    memory.resize(quoteStart + 60);
    const auto bait = Icmp(8, 0, id, seq);
    memory.insert(memory.end(), bait.begin(), bait.end());
    const std::span<const uint8_t> received(memory.data(), datagram.size());

    auto d = ParseRawIcmp(received);
    ASSERT_TRUE(d) << "the outer datagram is sound";
    EXPECT_FALSE(d->quotesEcho);
    EXPECT_NE(helper::MatchProbe(received, id, seq).match, helper::Match::Answer);
    IcmpHeader quoted;
    uint32_t destination = 0;
    EXPECT_FALSE(ParseQuotedEcho(std::span<const uint8_t>(memory.data() + quoteStart, quote.size()), quoted,
                                 destination));
}

TEST(StatusFromIcmpError, MapsTypesAndCodes)
{
    struct Case { uint8_t type, code; int status; } cases[] = {
        {11, 0, 11013}, {11, 1, 11014}, {3, 0, 11002}, {3, 1, 11003}, {3, 2, 11004}, {3, 3, 11005},
        {3, 4, 11009}, {3, 5, 11012}, {3, 13, 11003}, {3, 6, 11002}, {12, 0, 11015}, {4, 0, 11016},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusFromIcmpError(c.type, c.code), c.status) << int(c.type) << "/" << int(c.code);
}

TEST(MatchProbe, AnswersAndWhatIsPassedOver)
{
    using helper::Match;
    using helper::PassedOver;
    const uint16_t id = 0x0707, seq = 4;
    struct Case { const char* what; std::vector<uint8_t> datagram; Match match; PassedOver kind; } cases[] = {
        {"our echo reply", Ipv4(kTarget, 1, Icmp(0, 0, id, seq)), Match::Answer, PassedOver::Nothing},
        {"time exceeded quoting our probe", Ipv4(kRouter, 1, IcmpError(11, 0, id, seq, kTarget)), Match::Answer,
         PassedOver::Nothing},
        {"unreachable quoting our probe", Ipv4(kRouter, 1, IcmpError(3, 1, id, seq, kTarget)), Match::Answer,
         PassedOver::Nothing},
        {"late reply to the last hop", Ipv4(kTarget, 1, Icmp(0, 0, id, seq - 1)), Match::Other,
         PassedOver::OtherEchoReply},
        {"another job's reply", Ipv4(kTarget, 1, Icmp(0, 0, id + 1, seq)), Match::Other, PassedOver::OtherEchoReply},
        {"error about another job", Ipv4(kRouter, 1, IcmpError(11, 0, id + 1, seq, kTarget)), Match::Other,
         PassedOver::OtherIcmp},
        {"port unreachable never answers an echo", Ipv4(kRouter, 1, IcmpError(3, 3, id, seq, kTarget)), Match::Other,
         PassedOver::OtherIcmp},
        {"a redirect: the probe still travels on", Ipv4(kRouter, 1, IcmpError(5, 1, id, seq, kTarget)), Match::Other,
         PassedOver::OtherIcmp},
        {"our own request on loopback", Ipv4(1, 1, Icmp(8, 0, id, seq)), Match::Ignore, PassedOver::Nothing},
        {"another type", Ipv4(kTarget, 1, Icmp(13, 0, id, seq)), Match::Other, PassedOver::OtherIcmp},
        {"not ICMP", Ipv4(kTarget, 1, Icmp(0, 0, id, seq), 17), Match::Other, PassedOver::OtherIcmp},
        {"shorter than header + 8", Ipv4(kTarget, 1, {0, 0, 1}), Match::Other, PassedOver::Short},
    };
    for (const auto& c : cases) {
        auto m = helper::MatchProbe(c.datagram, id, seq);
        EXPECT_EQ(m.match, c.match) << c.what;
        EXPECT_EQ(m.kind, c.kind) << c.what;
    }
}

TEST(RawEchoStatus, FromTheHelpersAnswer)
{
    using helper::PassedOver;
    using helper::ProbeOutcome;
    struct Case { const char* what; ProbeOutcome outcome; uint8_t type; PassedOver passed; int status; } cases[] = {
        {"our echo reply", ProbeOutcome::Answered, 0, PassedOver::Nothing, 0},
        {"an error about our echo", ProbeOutcome::Answered, 3, PassedOver::Nothing, 11},
        {"nothing at all", ProbeOutcome::TimedOut, 0, PassedOver::Nothing, 10004},
        {"first another identifier's reply", ProbeOutcome::TimedOut, 0, PassedOver::OtherEchoReply, 12},
        {"first another type", ProbeOutcome::TimedOut, 0, PassedOver::OtherIcmp, 11},
        {"first a short datagram", ProbeOutcome::TimedOut, 0, PassedOver::Short, 10},
        {"not sent", ProbeOutcome::SendFailed, 0, PassedOver::Nothing, 10065},
        {"refused", ProbeOutcome::Rejected, 0, PassedOver::Nothing, 10065},
    };
    for (const auto& c : cases) {
        helper::ProbeAnswer a;
        a.outcome = c.outcome;
        a.icmpType = c.type;
        a.passedOver = c.passed;
        EXPECT_EQ(RawEchoStatus(a), c.status) << c.what;
    }
}

TEST(DescribeDatagram, DumpsHeadersAndShortDatagrams)
{
    auto d = Ipv4(kRouter, kTarget, Icmp(11, 0, 0x0102, 0x0304));
    auto lines = DescribeDatagram(d, in_addr{htonl(kRouter)});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("[iphdr] H:5 V:4 S:00 L:", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("T:40 P:01"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].rfind("[icmphdr] T:0b C:00 S:0000 I:", 0), 0u) << lines[1];
    auto shortOne = Ipv4(kRouter, 1, {1, 2, 3});
    lines = DescribeDatagram(shortOne, in_addr{htonl(kRouter)});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "[received] too short (23 bytes) from 198.51.100.2\n");
}

// Control bytes as the kernel lays them out, built with the CMSG macros.
std::vector<uint8_t> ErrorControl(uint8_t origin, uint8_t type, uint8_t code, uint32_t offenderHostOrder)
{
    std::vector<uint8_t> buf(CMSG_SPACE(sizeof(sock_extended_err) + sizeof(sockaddr_in)) + CMSG_SPACE(sizeof(int)));
    msghdr msg{};
    msg.msg_control = buf.data();
    msg.msg_controllen = buf.size();
    cmsghdr* ttl = CMSG_FIRSTHDR(&msg);
    ttl->cmsg_level = SOL_IP;
    ttl->cmsg_type = IP_TTL;
    ttl->cmsg_len = CMSG_LEN(sizeof(int));
    int v = 63;
    std::memcpy(CMSG_DATA(ttl), &v, sizeof v);
    cmsghdr* c = CMSG_NXTHDR(&msg, ttl);
    c->cmsg_level = SOL_IP;
    c->cmsg_type = IP_RECVERR;
    c->cmsg_len = CMSG_LEN(sizeof(sock_extended_err) + sizeof(sockaddr_in));
    sock_extended_err ee{};
    ee.ee_errno = EHOSTUNREACH;
    ee.ee_origin = origin;
    ee.ee_type = type;
    ee.ee_code = code;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(offenderHostOrder);
    std::memcpy(CMSG_DATA(c), &ee, sizeof ee);
    std::memcpy(CMSG_DATA(c) + sizeof ee, &from, sizeof from);
    return buf;
}

TEST(ErrorQueue, ReadsTheExtendedErrorOffenderAndQuotedHeader)
{
    auto control = ErrorControl(SO_EE_ORIGIN_ICMP, 11, 0, kRouter);
    auto payload = Icmp(8, 0, 0x2222, 17, {9, 9});
    auto e = ParseErrorQueue(control, payload);
    ASSERT_TRUE(e);
    EXPECT_TRUE(IsIcmpOrigin(*e));
    EXPECT_EQ(e->type, 11);
    ASSERT_TRUE(e->hasOffender);
    EXPECT_EQ(ntohl(e->offender.s_addr), kRouter);
    ASSERT_TRUE(e->hasQuoted);
    EXPECT_EQ(e->quoted.sequence, 17);

    EXPECT_FALSE(ParseErrorQueue({}, payload)) << "no control bytes";
    e = ParseErrorQueue(control, {});
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->hasQuoted) << "nothing quoted: cannot be matched to an echo";
}

TEST(ErrorQueue, EveryTruncationAndLyingLengthStaysInside)
{
    auto control = ErrorControl(SO_EE_ORIGIN_ICMP, 3, 1, kRouter);
    for (size_t n = 0; n <= control.size(); ++n) {
        std::vector<uint8_t> cut(control.begin(), control.begin() + static_cast<long>(n));
        (void)ParseErrorQueue(cut, {});
        (void)ParseReplyControl(cut);
    }
    auto lying = control;
    size_t huge = 1u << 20;
    std::memcpy(lying.data(), &huge, sizeof huge);   // first cmsg_len far past the end
    EXPECT_FALSE(ParseErrorQueue(lying, {}));
    EXPECT_EQ(ParseReplyControl(control).ttl, 63);
}

} // namespace
} // namespace corvane
