#pragma once
// What the program and the raw-socket helper say to each other over their two
// pipes. Every message is a frame: a 2-byte length (network order) and that
// many bytes, the first of which names the message. The helper greets once,
// after its sockets are open and its privileges gone; then each request gets
// exactly one answer, in order. Nothing here touches a file descriptor.
//
// A request names the fields of one ICMP echo request and nothing else: the
// helper builds the packet, so no request can make it send any other kind.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace corvane::helper {

constexpr uint8_t kProtocolVersion = 1;
// The largest echo data the program sends (the Ping page's upper size).
constexpr size_t kMaxProbeData = 16384;
constexpr size_t kMaxIpOptions = 40;       // what an IPv4 header can hold
constexpr uint32_t kMaxTimeoutMs = 600000;
// An answer carries the received datagram: the largest IPv4 header, the ICMP
// header and a full echo of our largest data.
constexpr size_t kMaxAnswerDatagram = 60 + 8 + kMaxProbeData;
constexpr size_t kMaxFrame = 0xFFFF;
// The largest bodies that can be valid: kind, fixed fields, then the variable part.
constexpr size_t kMaxRequestBody = 1 + 4 + 3 + 4 + 1 + kMaxIpOptions + 2 + kMaxProbeData;
constexpr size_t kMaxAnswerBody = 1 + 1 + 2 + 4 + 4 + 3 + 2 + kMaxAnswerDatagram;

enum class MessageKind : uint8_t { Greeting = 1, Request = 2, Answer = 3 };

// The helper's first words: which of its sockets it could open (errno, 0 = open).
struct Greeting {
    uint8_t version = kProtocolVersion;
    uint16_t icmpSocketError = 0;   // raw ICMP socket: sends with the kernel's IP header, receives every answer
    uint16_t rawSocketError = 0;    // IPPROTO_RAW socket: sends with the helper's own IP header
};

struct ProbeRequest {
    uint32_t destination = 0;       // network order; unicast only
    bool ownIpHeader = false;       // the helper writes the IP header (it always does with IP options)
    bool dontFragment = false;
    bool stampTick = false;         // the first 4 data bytes become the millisecond tick at sending
    uint8_t ttl = 0;                // 0 = the system default
    uint8_t tos = 0;
    uint32_t timeoutMs = 0;
    std::vector<uint8_t> ipOptions; // loose source route only, with NOP/EOL padding (as IP_OPTIONS takes it)
    std::vector<uint8_t> data;
};

enum class ProbeOutcome : uint8_t {
    Answered = 0,     // `datagram` answers the probe: an echo reply or an ICMP error quoting it
    TimedOut = 1,
    SendFailed = 2,   // `error` holds the errno of the send
    Rejected = 3,     // the request asked for something the helper does not send (`error` EACCES)
};

// What the helper passed over while it waited: the first datagram that did not
// answer the probe, by kind (the raw ping reports it when nothing answers).
enum class PassedOver : uint8_t { Nothing = 0, Short = 1, OtherEchoReply = 2, OtherIcmp = 3 };

struct ProbeAnswer {
    ProbeOutcome outcome = ProbeOutcome::TimedOut;
    uint16_t error = 0;
    uint32_t source = 0;            // network order: who answered
    uint32_t roundTripMicros = 0;
    uint8_t icmpType = 0;
    uint8_t icmpCode = 0;
    PassedOver passedOver = PassedOver::Nothing;
    std::vector<uint8_t> datagram;  // as received: IP header and ICMP message
};

// Message bodies (a frame without its length).
std::vector<uint8_t> EncodeGreeting(const Greeting& g);
std::vector<uint8_t> EncodeRequest(const ProbeRequest& r);
std::vector<uint8_t> EncodeAnswer(const ProbeAnswer& a);

// Strict decoders: every field in range, nothing left over; nullopt otherwise.
// A request that decodes is one the helper may send as it stands.
std::optional<Greeting> DecodeGreeting(std::span<const uint8_t> body);
std::optional<ProbeRequest> DecodeRequest(std::span<const uint8_t> body);
std::optional<ProbeAnswer> DecodeAnswer(std::span<const uint8_t> body);

// A frame: the body with its length in front. The body must fit kMaxFrame.
std::vector<uint8_t> Frame(std::span<const uint8_t> body);

// Not 0.0.0.0/8, multicast, the reserved block with the limited broadcast,
// nor an address ending in .255, the directed broadcast of any subnet of 256
// addresses or more. (The kernel refuses the directed broadcast of its own
// subnets, as the helper never sets SO_BROADCAST, but never looks at a
// source route's gateways: they get this check too.)
bool IsUnicastAddress(uint32_t networkOrder);

// The kernel lets only a privileged user set IP options on his packets; the
// helper keeps that rule for the user who started it. The refusal to send
// for a request that asks for more than `startedByRoot` allows (the errno a
// socket gives, EPERM), or nullopt when the request may go out.
std::optional<ProbeAnswer> RefusalFor(const ProbeRequest& request, bool startedByRoot);

// IP options the helper passes on: at most 40 bytes of NOP, one loose source
// route through unicast gateways, and EOL followed by zeros.
bool AreAllowedIpOptions(std::span<const uint8_t> options);

} // namespace corvane::helper
