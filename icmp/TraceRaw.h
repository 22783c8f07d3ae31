#pragma once
// TraceRoute over raw sockets (back-end 1: our own IP header; back-end 2: a
// raw ICMP socket with IP_TTL), both in the raw-socket helper.
#include <netinet/in.h>
#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include "EchoTypes.h"

namespace corvane {

constexpr size_t kRawProbeData = 58;
constexpr size_t kRawHopReceiveSize = 116;

// The worker of a raw-socket trace job.
void TraceViaRawSockets(EchoJob job);

// The diagnostic dumps "[iphdr] ..." and "[icmphdr] ..." of a datagram;
// "[received] too short ..." when it is shorter than its header + 8.
std::vector<std::string> DescribeDatagram(std::span<const uint8_t> datagram, in_addr from);

// The hop line of an accepted datagram ("%2u %s: %s=%u ms" or "%2u %s: (%s)");
// empty when the type gets no line.
std::string RawHopLine(unsigned ttl, in_addr from, uint8_t type, uint32_t elapsed, bool probing);

} // namespace corvane
