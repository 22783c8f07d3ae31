#pragma once
// The bytes the helper sends for a request: always an ICMP echo request, with
// the helper's own IP header in front when the request asks for one.
#include <cstdint>
#include <vector>
#include "HelperProtocol.h"

namespace corvane::helper {

// `tickMs` is stamped into the first data bytes when the request asks for it,
// and its low 16 bits are the IP identification of our own header.
std::vector<uint8_t> BuildProbePacket(const ProbeRequest& request, uint16_t identifier, uint16_t sequence,
                                      uint32_t tickMs);

} // namespace corvane::helper
