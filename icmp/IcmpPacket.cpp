#include "IcmpPacket.h"

#include <cstring>
#include "EchoStatus.h"
#include "platform/ByteReader.h"

namespace corvane {

uint16_t InternetChecksum(std::span<const uint8_t> bytes)
{
    uint32_t sum = 0;
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        uint16_t word;
        std::memcpy(&word, bytes.data() + i, 2);
        sum += word;
    }
    if (i < bytes.size()) {
        uint16_t last = 0;
        std::memcpy(&last, bytes.data() + i, 1);
        sum += last;
    }
    sum = (sum >> 16) + (sum & 0xFFFF);
    sum += sum >> 16;
    return static_cast<uint16_t>(~sum);
}

std::optional<IpHeader> ParseIpHeader(std::span<const uint8_t> bytes)
{
    ByteReader r(bytes);
    IpHeader h;
    uint8_t first = 0;
    if (bytes.size() < kIpHeaderMin || !r.U8(first))
        return std::nullopt;
    h.version = first >> 4;
    h.headerLength = h.version == 4 ? static_cast<uint8_t>((first & 0x0F) * 4) : 0;
    if (h.version == 4 && (h.headerLength < kIpHeaderMin || h.headerLength > bytes.size()))
        return std::nullopt;
    // The fixed part is there (checked above); multi-byte fields stay in network order.
    r.U8(h.tos);
    r.Copy(&h.totalLength, sizeof h.totalLength);
    r.Copy(&h.identification, sizeof h.identification);
    r.Copy(&h.fragment, sizeof h.fragment);
    r.U8(h.ttl);
    r.U8(h.protocol);
    r.Copy(&h.checksum, sizeof h.checksum);
    r.Copy(&h.source, sizeof h.source);
    r.Copy(&h.destination, sizeof h.destination);
    return h;
}

std::optional<IcmpHeader> ParseIcmpHeader(std::span<const uint8_t> bytes)
{
    ByteReader r(bytes);
    if (!r.Has(kIcmpHeaderSize))
        return std::nullopt;
    IcmpHeader h;
    r.U8(h.type);
    r.U8(h.code);
    r.Copy(&h.checksum, sizeof h.checksum);
    r.Copy(&h.identifier, sizeof h.identifier);
    r.Copy(&h.sequence, sizeof h.sequence);
    return h;
}

bool ParseQuotedEcho(std::span<const uint8_t> bytes, IcmpHeader& quoted, uint32_t& destination)
{
    auto ip = ParseIpHeader(bytes);
    if (!ip || ip->headerLength == 0 || ip->protocol != IPPROTO_ICMP)
        return false;
    // The quoted header's length is the sender's word: step over it through the reader.
    ByteReader r(bytes);
    ByteReader::Bytes header;
    if (!r.Skip(ip->headerLength) || !r.Take(kIcmpHeaderSize, header))
        return false;
    auto icmp = ParseIcmpHeader(header);
    if (!icmp || icmp->type != kIcmpEchoRequest)
        return false;
    quoted = *icmp;
    destination = ip->destination;
    return true;
}

std::optional<RawIcmpDatagram> ParseRawIcmp(std::span<const uint8_t> bytes)
{
    auto ip = ParseIpHeader(bytes);
    if (!ip || ip->headerLength == 0 || ip->protocol != IPPROTO_ICMP)
        return std::nullopt;
    ByteReader r(bytes);
    ByteReader::Bytes header;
    if (!r.Skip(ip->headerLength) || !r.Take(kIcmpHeaderSize, header))
        return std::nullopt;
    RawIcmpDatagram d;
    d.ip = *ip;
    d.icmp = *ParseIcmpHeader(header);
    d.icmpData = r.Rest();
    if (IsIcmpError(d.icmp.type))
        d.quotesEcho = ParseQuotedEcho(d.icmpData, d.quoted, d.quotedDestination);
    return d;
}

std::vector<uint8_t> BuildEchoRequest(uint16_t identifier, uint16_t sequence, std::span<const uint8_t> data)
{
    std::vector<uint8_t> msg(kIcmpHeaderSize + data.size(), 0);
    msg[0] = kIcmpEchoRequest;
    std::memcpy(&msg[4], &identifier, 2);
    std::memcpy(&msg[6], &sequence, 2);
    if (!data.empty())
        std::memcpy(&msg[kIcmpHeaderSize], data.data(), data.size());
    uint16_t sum = InternetChecksum(msg);
    std::memcpy(&msg[2], &sum, 2);
    return msg;
}

std::vector<uint8_t> BuildIpHeader(uint16_t totalLength, uint16_t identification, uint8_t ttl, uint8_t tos,
                                   bool dontFragment, uint32_t destination, std::span<const uint8_t> options)
{
    std::vector<uint8_t> h(kIpHeaderMin, 0);
    h.insert(h.end(), options.begin(), options.end());
    h[0] = static_cast<uint8_t>(0x40 | h.size() / 4);
    h[1] = tos;
    std::memcpy(&h[2], &totalLength, 2);   // the kernel rewrites it in network order
    std::memcpy(&h[4], &identification, 2);
    h[6] = dontFragment ? 0x40 : 0;        // the kernel leaves this field alone: network order
    h[8] = ttl;
    h[9] = IPPROTO_ICMP;
    // Source 12..15 stays 0: the kernel fills in the sending interface's address.
    std::memcpy(&h[16], &destination, 4);
    uint16_t sum = InternetChecksum(h);
    std::memcpy(&h[10], &sum, 2);
    return h;
}

bool IsIcmpError(uint8_t type)
{
    return type == kIcmpDestUnreachable || type == kIcmpSourceQuench || type == kIcmpRedirect ||
           type == kIcmpTimeExceeded || type == kIcmpParameterProblem;
}

static int StatusFromUnreachable(uint8_t code)
{
    switch (code) {
    case 0: case 6: case 9: case 11: return kEchoNetUnreachable;
    case 2: return kEchoProtocolUnreachable;
    case 3: return kEchoPortUnreachable;
    case 4: return kEchoPacketTooBig;
    case 5: return kEchoBadRoute;
    default: return kEchoHostUnreachable;   // 1, 7, 8, 10, 12, 13, 14, 15
    }
}

int StatusFromIcmpError(uint8_t type, uint8_t code)
{
    switch (type) {
    case kIcmpDestUnreachable: return StatusFromUnreachable(code);
    case kIcmpTimeExceeded: return code == 1 ? kEchoTtlExpiredReassembly : kEchoTtlExpiredTransit;
    case kIcmpParameterProblem: return kEchoParameterProblem;
    case kIcmpSourceQuench: return kEchoSourceQuench;
    default: return kEchoGeneralFailure;
    }
}

} // namespace corvane
