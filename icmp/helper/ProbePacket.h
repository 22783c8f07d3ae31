#pragma once
// The bytes the helper sends for a request: always an ICMP echo request, with
// the helper's own IP header in front when the request asks for one or
// carries IP options (the kernel lets only CAP_NET_RAW set a source route on
// a socket, and the helper has given that up; it checked the route itself).
#include <cstdint>
#include <vector>
#include "HelperProtocol.h"

namespace corvane::helper {

struct ProbePacket {
    std::vector<uint8_t> bytes;
    bool withIpHeader = false;   // goes out on the IPPROTO_RAW socket
    uint32_t nextHop = 0;        // where to send it (network order): the first gateway of a source route
};

// `tickMs` is stamped into the first data bytes when the request asks for it,
// and its low 16 bits are the IP identification of our own header, whose TTL
// is `defaultTtl` when the request leaves it to the system.
ProbePacket BuildProbePacket(const ProbeRequest& request, uint16_t identifier, uint16_t sequence, uint32_t tickMs,
                             uint8_t defaultTtl);

// IP options as the kernel sends a source route: the first gateway becomes
// the next hop, the others move up one slot and the destination fills the
// last; padded with EOL to whole words. Options must be allowed ones.
std::vector<uint8_t> RouteForWire(std::vector<uint8_t> options, uint32_t destination, uint32_t& nextHop);

} // namespace corvane::helper
