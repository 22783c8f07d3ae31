#include "ProbePacket.h"

#include <cstring>
#include "IcmpPacket.h"

namespace corvane::helper {

std::vector<uint8_t> BuildProbePacket(const ProbeRequest& request, uint16_t identifier, uint16_t sequence,
                                      uint32_t tickMs)
{
    std::vector<uint8_t> data = request.data;
    if (request.stampTick && data.size() >= sizeof tickMs)
        std::memcpy(data.data(), &tickMs, sizeof tickMs);   // host order, as the raw back-ends always wrote it
    std::vector<uint8_t> packet = BuildEchoRequest(identifier, sequence, data);
    if (!request.ownIpHeader)
        return packet;
    auto header = BuildIpHeader(static_cast<uint16_t>(kIpHeaderMin + packet.size()), static_cast<uint16_t>(tickMs),
                                request.ttl, request.tos, request.dontFragment, request.destination);
    packet.insert(packet.begin(), header.begin(), header.end());
    return packet;
}

} // namespace corvane::helper
