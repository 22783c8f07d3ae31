// Requests as the raw-socket helper reads them from its pipe. What decodes
// must encode back to the same bytes and give an echo request the helper may
// send; anything else must be refused cleanly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include "HelperProtocol.h"
#include "IcmpPacket.h"
#include "ProbePacket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace corvane;
    std::span<const uint8_t> bytes(data, size);
    auto request = helper::DecodeRequest(bytes);
    if (!request)
        return 0;
    auto again = helper::EncodeRequest(*request);
    if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()))
        __builtin_trap();
    auto packet = helper::BuildProbePacket(*request, 0x4242, 1, 0, 64);
    size_t header = 0;
    if (packet.withIpHeader) {
        auto ip = ParseIpHeader(packet.bytes);
        if (!ip || ip->protocol != IPPROTO_ICMP || ip->source != 0 || !helper::IsUnicastAddress(packet.nextHop))
            __builtin_trap();
        header = ip->headerLength;
    }
    if (packet.bytes.size() != header + kIcmpHeaderSize + request->data.size() || packet.bytes[header] != kIcmpEchoRequest)
        __builtin_trap();
    if (!helper::IsUnicastAddress(request->destination) || !helper::AreAllowedIpOptions(request->ipOptions))
        __builtin_trap();
    return 0;
}
