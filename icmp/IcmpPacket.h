#pragma once
// ICMP and IPv4 headers: building requests and taking received datagrams
// apart. Pure functions over bytes; nothing here touches a socket.
#include <netinet/in.h>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace corvane {

constexpr uint8_t kIcmpEchoReply = 0;
constexpr uint8_t kIcmpDestUnreachable = 3;
constexpr uint8_t kIcmpSourceQuench = 4;
constexpr uint8_t kIcmpRedirect = 5;
constexpr uint8_t kIcmpEchoRequest = 8;
constexpr uint8_t kIcmpTimeExceeded = 11;
constexpr uint8_t kIcmpParameterProblem = 12;
constexpr size_t kIcmpHeaderSize = 8;
constexpr size_t kIpHeaderMin = 20;

// RFC 1071: 16-bit words summed in machine order, an odd last byte alone,
// carries folded, one's complement. Stored as is, it is right on the wire.
uint16_t InternetChecksum(std::span<const uint8_t> bytes);

// IPv4 header fields as stored (multi-byte fields in memory order).
struct IpHeader {
    uint8_t headerLength = 0;   // bytes; 0 when the version is not 4
    uint8_t version = 0;
    uint8_t tos = 0;
    uint16_t totalLength = 0;
    uint16_t identification = 0;
    uint16_t fragment = 0;
    uint8_t ttl = 0;
    uint8_t protocol = 0;
    uint16_t checksum = 0;
    uint32_t source = 0;        // network order
    uint32_t destination = 0;   // network order
};

// ICMP header; identifier and sequence as stored (memory order).
struct IcmpHeader {
    uint8_t type = 0;
    uint8_t code = 0;
    uint16_t checksum = 0;
    uint16_t identifier = 0;
    uint16_t sequence = 0;
};

// The IPv4 header at the start of `bytes`; nullopt when fewer than 20 bytes
// or fewer than its declared length. A version other than 4 gives length 0.
std::optional<IpHeader> ParseIpHeader(std::span<const uint8_t> bytes);
std::optional<IcmpHeader> ParseIcmpHeader(std::span<const uint8_t> bytes);

// A datagram from a raw ICMP socket, taken apart: the outer headers and, for
// an ICMP error, the echo request it quotes.
struct RawIcmpDatagram {
    IpHeader ip;
    IcmpHeader icmp;
    std::span<const uint8_t> icmpData;   // bytes after the ICMP header
    bool quotesEcho = false;             // an error quoting an ICMP echo request
    IcmpHeader quoted;                   // that request's header
    uint32_t quotedDestination = 0;      // that request's destination (network order)
};
std::optional<RawIcmpDatagram> ParseRawIcmp(std::span<const uint8_t> bytes);

// The quoted original of an ICMP error: IP header + the first 8 bytes of its
// ICMP message. False when it is short or not an ICMP echo request.
bool ParseQuotedEcho(std::span<const uint8_t> bytes, IcmpHeader& quoted, uint32_t& destination);

// Echo request of `data` with the checksum filled in; identifier and sequence
// written in machine order.
std::vector<uint8_t> BuildEchoRequest(uint16_t identifier, uint16_t sequence, std::span<const uint8_t> data);

// An IPv4 header for an ICMP packet of `totalLength` bytes in all, as a raw
// socket with its own header sends it: 20 bytes and `options` (whole words,
// at most 40 bytes). The source stays 0, so the kernel fills in the address
// of the interface the packet leaves by.
std::vector<uint8_t> BuildIpHeader(uint16_t totalLength, uint16_t identification, uint8_t ttl, uint8_t tos,
                                   bool dontFragment, uint32_t destination, std::span<const uint8_t> options = {});

// Echo status for an ICMP error type and code (11013, 11002 ...).
int StatusFromIcmpError(uint8_t type, uint8_t code);

// True for ICMP types that report a problem with a datagram we sent.
bool IsIcmpError(uint8_t type);

} // namespace corvane
