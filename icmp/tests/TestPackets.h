#pragma once
// Test-only builders of received datagrams, written apart from the engine's
// own writers so that a fault in those cannot hide itself.
#include <cstdint>
#include <vector>

namespace corvane::test {

// An IPv4 header (IHL 5 unless options are given) followed by `payload`.
std::vector<uint8_t> Ipv4(uint32_t srcHostOrder, uint32_t dstHostOrder, const std::vector<uint8_t>& payload,
                          uint8_t protocol = 1, const std::vector<uint8_t>& options = {});
// An ICMP message; identifier and sequence stored in machine order like the engine's.
std::vector<uint8_t> Icmp(uint8_t type, uint8_t code, uint16_t id, uint16_t seq, const std::vector<uint8_t>& data = {});
// An ICMP error quoting an echo request of ours (its IP header + 8 bytes).
std::vector<uint8_t> IcmpError(uint8_t type, uint8_t code, uint16_t id, uint16_t seq, uint32_t origDstHostOrder);
// An ICMP error quoting whatever datagram it is given.
std::vector<uint8_t> IcmpErrorAbout(uint8_t type, uint8_t code, const std::vector<uint8_t>& quoted);

} // namespace corvane::test
