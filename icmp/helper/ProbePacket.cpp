#include "ProbePacket.h"

#include <cstring>
#include "IcmpPacket.h"

namespace corvane::helper {
namespace {

constexpr uint8_t kOptionEnd = 0;
constexpr uint8_t kOptionNop = 1;
constexpr size_t kAddressSize = 4;
constexpr size_t kFirstAddress = 3;   // after type, length and pointer

std::vector<uint8_t> EchoMessage(const ProbeRequest& request, uint16_t identifier, uint16_t sequence, uint32_t tickMs)
{
    std::vector<uint8_t> data = request.data;
    if (request.stampTick && data.size() >= sizeof tickMs)
        std::memcpy(data.data(), &tickMs, sizeof tickMs);   // host order, as the raw back-ends always wrote it
    return BuildEchoRequest(identifier, sequence, data);
}

} // namespace

std::vector<uint8_t> RouteForWire(std::vector<uint8_t> options, uint32_t destination, uint32_t& nextHop)
{
    nextHop = destination;
    size_t at = 0;
    while (at < options.size() && options[at] == kOptionNop)
        ++at;
    if (at < options.size() && options[at] != kOptionEnd) {
        // AreAllowedIpOptions made this a loose source route of whole addresses.
        const size_t length = options[at + 1];
        uint8_t* route = options.data() + at + kFirstAddress;
        std::memcpy(&nextHop, route, kAddressSize);
        std::memmove(route, route + kAddressSize, length - kFirstAddress - kAddressSize);
        std::memcpy(options.data() + at + length - kAddressSize, &destination, kAddressSize);
    }
    options.resize((options.size() + 3) / 4 * 4, kOptionEnd);
    return options;
}

ProbePacket BuildProbePacket(const ProbeRequest& request, uint16_t identifier, uint16_t sequence, uint32_t tickMs,
                             uint8_t defaultTtl)
{
    ProbePacket p;
    p.bytes = EchoMessage(request, identifier, sequence, tickMs);
    p.nextHop = request.destination;
    p.withIpHeader = request.ownIpHeader || !request.ipOptions.empty();
    if (!p.withIpHeader)
        return p;
    auto options = RouteForWire(request.ipOptions, request.destination, p.nextHop);
    auto header = BuildIpHeader(static_cast<uint16_t>(kIpHeaderMin + options.size() + p.bytes.size()),
                                static_cast<uint16_t>(tickMs), request.ttl ? request.ttl : defaultTtl, request.tos,
                                request.dontFragment, p.nextHop, options);
    p.bytes.insert(p.bytes.begin(), header.begin(), header.end());
    return p;
}

} // namespace corvane::helper
