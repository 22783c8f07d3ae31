// What the raw-socket helper accepts and sends, without running it: the
// request and answer codec, the IP options it lets through, the packets it
// builds, and its rate limit.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include "HelperProtocol.h"
#include "IcmpPacket.h"
#include "ProbePacket.h"
#include "RateLimiter.h"
#include "SourceRoute.h"

namespace corvane::helper {
namespace {

uint32_t Addr(const char* dotted)
{
    in_addr a{};
    inet_pton(AF_INET, dotted, &a);
    return a.s_addr;
}

ProbeRequest FullRequest()
{
    ProbeRequest r;
    r.destination = Addr("203.0.113.10");
    r.dontFragment = true;
    r.stampTick = true;
    r.ttl = 7;
    r.tos = 0x10;
    r.timeoutMs = 1500;
    r.ipOptions = {0x83, 7, 4, 198, 51, 100, 2, 0};
    r.data = {1, 2, 3, 4, 5, 6};
    return r;
}

void ExpectSame(const ProbeRequest& a, const ProbeRequest& b)
{
    EXPECT_EQ(a.destination, b.destination);
    EXPECT_EQ(a.ownIpHeader, b.ownIpHeader);
    EXPECT_EQ(a.dontFragment, b.dontFragment);
    EXPECT_EQ(a.stampTick, b.stampTick);
    EXPECT_EQ(a.ttl, b.ttl);
    EXPECT_EQ(a.tos, b.tos);
    EXPECT_EQ(a.timeoutMs, b.timeoutMs);
    EXPECT_EQ(a.ipOptions, b.ipOptions);
    EXPECT_EQ(a.data, b.data);
}

TEST(HelperCodec, MessagesSurviveTheRoundTrip)
{
    auto request = FullRequest();
    auto decoded = DecodeRequest(EncodeRequest(request));
    ASSERT_TRUE(decoded);
    ExpectSame(*decoded, request);

    ProbeRequest ownHeader;
    ownHeader.destination = Addr("127.0.0.1");
    ownHeader.ownIpHeader = true;
    ownHeader.ttl = 1;
    ownHeader.data.assign(kMaxProbeData, 0x5a);
    decoded = DecodeRequest(EncodeRequest(ownHeader));
    ASSERT_TRUE(decoded);
    ExpectSame(*decoded, ownHeader);

    ProbeAnswer answer;
    answer.outcome = ProbeOutcome::Answered;
    answer.error = 0;
    answer.source = Addr("198.51.100.2");
    answer.roundTripMicros = 123456;
    answer.icmpType = 11;
    answer.icmpCode = 0;
    answer.passedOver = PassedOver::OtherEchoReply;
    answer.datagram = {0x45, 0, 0, 28};
    auto a = DecodeAnswer(EncodeAnswer(answer));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->outcome, answer.outcome);
    EXPECT_EQ(a->source, answer.source);
    EXPECT_EQ(a->roundTripMicros, answer.roundTripMicros);
    EXPECT_EQ(a->icmpType, 11);
    EXPECT_EQ(a->passedOver, PassedOver::OtherEchoReply);
    EXPECT_EQ(a->datagram, answer.datagram);

    auto g = DecodeGreeting(EncodeGreeting(Greeting{kProtocolVersion, 0, 1}));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->icmpSocketError, 0);
    EXPECT_EQ(g->rawSocketError, 1);
}

TEST(HelperCodec, RequestsOutsideTheRulesAreRefused)
{
    struct FieldCase { const char* what; std::function<void(ProbeRequest&)> edit; } fieldCases[] = {
        {"multicast destination", [](ProbeRequest& r) { r.destination = Addr("224.0.0.1"); }},
        {"limited broadcast", [](ProbeRequest& r) { r.destination = Addr("255.255.255.255"); }},
        {"0.0.0.0/8 destination", [](ProbeRequest& r) { r.destination = Addr("0.1.2.3"); }},
        {"time-out beyond the limit", [](ProbeRequest& r) { r.timeoutMs = kMaxTimeoutMs + 1; }},
        {"data size beyond the limit", [](ProbeRequest& r) { r.data.assign(kMaxProbeData + 1, 0); }},
        {"a stamp without room for it", [](ProbeRequest& r) { r.data = {1, 2, 3}; }},
        {"record route", [](ProbeRequest& r) { r.ipOptions = {7, 7, 4, 0, 0, 0, 0, 0}; }},
        {"router alert", [](ProbeRequest& r) { r.ipOptions = {0x94, 4, 0, 0}; }},
        {"two source routes", [](ProbeRequest& r) {
             r.ipOptions = {0x83, 7, 4, 198, 51, 100, 2, 0x83, 7, 4, 198, 51, 100, 6}; }},
        {"a multicast gateway", [](ProbeRequest& r) { r.ipOptions = {0x83, 7, 4, 239, 1, 1, 1, 0}; }},
        {"a route pointer past the start", [](ProbeRequest& r) { r.ipOptions = {0x83, 7, 8, 198, 51, 100, 2, 0}; }},
        {"a route length between addresses", [](ProbeRequest& r) { r.ipOptions = {0x83, 8, 4, 198, 51, 100, 2, 0}; }},
        {"a route length past the options", [](ProbeRequest& r) { r.ipOptions = {0x83, 11, 4, 198, 51, 100, 2}; }},
        {"bytes after the end of options", [](ProbeRequest& r) { r.ipOptions = {0x83, 7, 4, 198, 51, 100, 2, 0, 1}; }},
        {"more than 40 bytes of options", [](ProbeRequest& r) { r.ipOptions.assign(41, 1); }},
        {"a route length below its minimum of 3", [](ProbeRequest& r) { r.ipOptions = {0x83, 2, 4, 198, 51, 100, 2, 0}; }},
        {"a route length of 0", [](ProbeRequest& r) { r.ipOptions = {0x83, 0, 4, 198, 51, 100, 2, 0}; }},
        {"a route of 3 bytes: no address", [](ProbeRequest& r) { r.ipOptions = {0x83, 3, 4, 0}; }},
        {"a directed broadcast destination", [](ProbeRequest& r) { r.destination = Addr("203.0.113.255"); }},
        {"a directed broadcast gateway", [](ProbeRequest& r) { r.ipOptions = {0x83, 7, 4, 203, 0, 113, 255, 0}; }},
        {"a directed broadcast in the last slot", [](ProbeRequest& r) {
             r.ipOptions = {0x83, 11, 4, 198, 51, 100, 2, 203, 0, 113, 255, 0}; }},
        {"a zero gateway", [](ProbeRequest& r) { r.ipOptions = {0x83, 7, 4, 0, 0, 0, 0, 0}; }},
        {"a limited broadcast gateway", [](ProbeRequest& r) { r.ipOptions = {0x83, 7, 4, 255, 255, 255, 255, 0}; }},
    };
    for (const auto& c : fieldCases) {
        auto request = FullRequest();
        c.edit(request);
        EXPECT_FALSE(DecodeRequest(EncodeRequest(request))) << c.what;
    }
    // Offsets in an encoded request: kind 0, destination 1, flags 5.
    struct ByteCase { const char* what; std::function<void(std::vector<uint8_t>&)> edit; } byteCases[] = {
        {"another message kind", [](std::vector<uint8_t>& b) { b[0] = 3; }},
        {"an unknown flag", [](std::vector<uint8_t>& b) { b[5] |= 0x80; }},
        {"a byte left over", [](std::vector<uint8_t>& b) { b.push_back(0); }},
    };
    const auto valid = EncodeRequest(FullRequest());
    ASSERT_TRUE(DecodeRequest(valid));
    for (const auto& c : byteCases) {
        auto body = valid;
        c.edit(body);
        EXPECT_FALSE(DecodeRequest(body)) << c.what;
    }
    for (size_t n = 0; n < valid.size(); ++n)
        EXPECT_FALSE(DecodeRequest(std::span<const uint8_t>(valid.data(), n))) << "cut to " << n;
}

TEST(HelperCodec, TheTraceSourceRouteBlockIsAllowed)
{
    in_addr target{Addr("203.0.113.10")};
    auto route = BuildSourceRoute("203.0.113.10,198.51.100.2,198.51.100.6", target);
    EXPECT_TRUE(AreAllowedIpOptions(std::span<const uint8_t>(route.block.data(), kSourceRouteOptionSize)));
    EXPECT_TRUE(AreAllowedIpOptions({}));
    const uint8_t padded[] = {1, 1, 0x83, 7, 4, 198, 51, 100, 2, 0, 0, 0};
    EXPECT_TRUE(AreAllowedIpOptions(padded));
}

TEST(HelperCodec, AnswersOutsideTheRulesAreRefused)
{
    ProbeAnswer answer;
    answer.datagram = {1, 2, 3};
    auto valid = EncodeAnswer(answer);
    ASSERT_TRUE(DecodeAnswer(valid));
    // Offsets: kind 0, outcome 1, errno 2-3, source 4-7, round trip 8-11,
    // type 12, code 13, passed over 14, datagram length 15-16.
    struct Case { const char* what; size_t at; uint8_t value; } cases[] = {
        {"another kind", 0, 1}, {"an unknown outcome", 1, 4}, {"an unknown passed-over kind", 14, 4},
        {"an errno past 4095", 2, 0x10}, {"a datagram length past the data", 16, 4},
    };
    for (const auto& c : cases) {
        auto body = valid;
        body[c.at] = c.value;
        EXPECT_FALSE(DecodeAnswer(body)) << c.what;
    }
    auto longer = valid;
    longer.push_back(0);
    EXPECT_FALSE(DecodeAnswer(longer)) << "a byte left over";
    for (size_t n = 0; n < valid.size(); ++n)
        EXPECT_FALSE(DecodeAnswer(std::span<const uint8_t>(valid.data(), n))) << "cut to " << n;
    // A datagram longer than any answer can be, its bytes all there.
    auto oversized = valid;
    oversized.resize(17);
    oversized[15] = uint8_t((kMaxAnswerDatagram + 1) >> 8);
    oversized[16] = uint8_t(kMaxAnswerDatagram + 1);
    oversized.resize(17 + kMaxAnswerDatagram + 1, 0);
    EXPECT_FALSE(DecodeAnswer(oversized)) << "a datagram past the largest answer";
    answer.datagram.assign(kMaxAnswerDatagram + 100, 0);
    auto cut = DecodeAnswer(EncodeAnswer(answer));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->datagram.size(), kMaxAnswerDatagram) << "the encoder keeps within the bound";
    EXPECT_FALSE(DecodeGreeting(std::vector<uint8_t>{1, kProtocolVersion + 1, 0, 0, 0, 0})) << "another version";
}

// The kernel's rule for IP options, kept for the user who started the helper.
TEST(HelperCodec, OnlyRootsHelperSendsIpOptions)
{
    auto routed = FullRequest();
    auto plain = FullRequest();
    plain.ipOptions.clear();
    auto refused = RefusalFor(routed, false);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->outcome, ProbeOutcome::Rejected);
    EXPECT_EQ(refused->error, EPERM);
    EXPECT_FALSE(RefusalFor(routed, true)) << "root may";
    EXPECT_FALSE(RefusalFor(plain, false)) << "no options: anyone may";
}

TEST(HelperCodec, SeedsDecodeAsTheirNamesSay)
{
    namespace fs = std::filesystem;
    struct Folder { const char* name; bool (*decodes)(std::span<const uint8_t>); } folders[] = {
        {"helper_request", [](std::span<const uint8_t> b) { return DecodeRequest(b).has_value(); }},
        {"helper_answer",
         [](std::span<const uint8_t> b) { return DecodeAnswer(b).has_value() || DecodeGreeting(b).has_value(); }},
    };
    for (const auto& folder : folders) {
        int seen = 0;
        for (const auto& e : fs::directory_iterator(fs::path(ICMP_FUZZ_SEEDS_DIR) / folder.name)) {
            std::ifstream in(e.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const bool malformed = e.path().filename().string().rfind("malformed-", 0) == 0;
            EXPECT_EQ(folder.decodes(bytes), !malformed) << e.path();
            ++seen;
        }
        EXPECT_GT(seen, 0) << folder.name;
    }
}

TEST(ProbePacket, KernelHeaderProbeIsAnEchoRequestWithTheStamp)
{
    auto request = FullRequest();
    request.ipOptions.clear();
    auto built = BuildProbePacket(request, 0x1234, 0x0042, 0xA1B2C3D4, 64);
    EXPECT_FALSE(built.withIpHeader);
    EXPECT_EQ(built.nextHop, request.destination);
    const auto& packet = built.bytes;
    ASSERT_EQ(packet.size(), kIcmpHeaderSize + request.data.size());
    EXPECT_EQ(packet[0], kIcmpEchoRequest);
    EXPECT_EQ(packet[1], 0);
    EXPECT_EQ(InternetChecksum(packet), 0);
    auto icmp = ParseIcmpHeader(packet);
    EXPECT_EQ(icmp->identifier, 0x1234);
    EXPECT_EQ(icmp->sequence, 0x0042);
    uint32_t stamp;
    std::memcpy(&stamp, &packet[8], 4);
    EXPECT_EQ(stamp, 0xA1B2C3D4u);
    EXPECT_EQ(packet[12], 5) << "the data after the stamp is the request's";
    request.stampTick = false;
    EXPECT_EQ(BuildProbePacket(request, 1, 1, 0xA1B2C3D4, 64).bytes[8], 1);
}

TEST(ProbePacket, OwnHeaderCarriesTheAskedFieldsAndNoSource)
{
    struct Case { bool dontFragment; uint8_t tos; uint8_t fragmentByte; } cases[] = {{false, 0, 0}, {true, 0x28, 0x40}};
    for (const auto& c : cases) {
        ProbeRequest r;
        r.destination = Addr("203.0.113.10");
        r.ownIpHeader = true;
        r.dontFragment = c.dontFragment;
        r.tos = c.tos;
        r.ttl = 3;
        r.data.assign(58, 0);
        auto built = BuildProbePacket(r, 7, 8, 0x00010203, 64);
        EXPECT_TRUE(built.withIpHeader);
        const auto& packet = built.bytes;
        ASSERT_EQ(packet.size(), 20u + 8 + 58);
        auto ip = ParseIpHeader(packet);
        ASSERT_TRUE(ip);
        EXPECT_EQ(ip->headerLength, 20);
        EXPECT_EQ(ip->tos, c.tos);
        EXPECT_EQ(packet[6], c.fragmentByte) << "DF in network order";
        EXPECT_EQ(packet[7], 0);
        EXPECT_EQ(ip->ttl, 3);
        EXPECT_EQ(ip->protocol, IPPROTO_ICMP);
        EXPECT_EQ(ip->source, 0u) << "never a source of the request's choosing";
        EXPECT_EQ(ip->destination, r.destination);
        EXPECT_EQ(InternetChecksum(std::span<const uint8_t>(packet.data(), 20)), 0);
        EXPECT_EQ(packet[20], kIcmpEchoRequest);
        EXPECT_EQ(InternetChecksum(std::span<const uint8_t>(packet.data() + 20, packet.size() - 20)), 0);
    }
}

TEST(ProbePacket, SourceRouteGoesInOurOwnHeaderAsTheKernelWouldSendIt)
{
    in_addr target{Addr("203.0.113.10")};
    auto route = BuildSourceRoute("203.0.113.10,198.51.100.2,198.51.100.6", target);
    ProbeRequest r;
    r.destination = target.s_addr;
    r.ipOptions.assign(route.block.begin(), route.block.begin() + kSourceRouteOptionSize);
    r.data.assign(50, 0);
    auto built = BuildProbePacket(r, 7, 8, 0, 61);
    ASSERT_TRUE(built.withIpHeader);
    EXPECT_EQ(built.nextHop, Addr("198.51.100.2")) << "sent to the first gateway";
    const auto& p = built.bytes;
    ASSERT_EQ(p.size(), 60u + 8 + 50) << "39 bytes of options padded to 40";
    EXPECT_EQ(p[0], 0x4F);
    EXPECT_EQ(p[8], 61) << "the system's default TTL when the request leaves it open";
    uint32_t dst;
    std::memcpy(&dst, &p[16], 4);
    EXPECT_EQ(dst, Addr("198.51.100.2"));
    const uint8_t option[] = {0x83, 15, 4, 198, 51, 100, 6, 203, 0, 113, 10, 203, 0, 113, 10};
    EXPECT_EQ(0, std::memcmp(&p[20], option, sizeof option));
    EXPECT_EQ(p[20 + sizeof option], 0);
    EXPECT_EQ(InternetChecksum(std::span<const uint8_t>(p.data(), 60)), 0);
    EXPECT_EQ(p[60], kIcmpEchoRequest);

    uint32_t nextHop = 0;
    const std::vector<uint8_t> single{1, 0x83, 7, 4, 198, 51, 100, 2};
    auto wire = RouteForWire(single, target.s_addr, nextHop);
    EXPECT_EQ(nextHop, Addr("198.51.100.2"));
    EXPECT_EQ(wire, (std::vector<uint8_t>{1, 0x83, 7, 4, 203, 0, 113, 10})) << "one gateway: the slot holds the target";
}

TEST(RateLimiter, BurstThenTheSteadyRate)
{
    using namespace std::chrono;
    RateLimiter limit(10, 3);
    auto t = RateLimiter::Clock::time_point{} + hours(1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(limit.Wait(t), RateLimiter::Clock::duration::zero()) << i;
        limit.Take(t);
    }
    EXPECT_NEAR(duration<double>(limit.Wait(t)).count(), 0.1, 1e-6);
    EXPECT_NEAR(duration<double>(limit.Wait(t + milliseconds(40))).count(), 0.06, 1e-6);
    t += milliseconds(100);
    EXPECT_EQ(limit.Wait(t), RateLimiter::Clock::duration::zero());
    limit.Take(t);
    t += hours(1);   // a long pause refills the burst, not more
    for (int i = 0; i < 3; ++i)
        limit.Take(t);
    EXPECT_GT(limit.Wait(t), RateLimiter::Clock::duration::zero());
}

} // namespace
} // namespace corvane::helper
