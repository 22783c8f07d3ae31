#pragma once
// The service checks of one scanned address: a TCP connect to a port, and a
// UDP probe answered by the address itself.
#include <netinet/in.h>
#include <cstdint>
#include <vector>
#include "platform/Worker.h"

namespace corvane {

// Connects (non-blocking, out-of-band inline, no delay) and closes without
// sending anything. True when the connection completed within ms.
bool TcpPortOpen(in_addr address, uint16_t port, int ms, const RunStatePtr& stop);

// Sends `probe` once from an ephemeral port and waits for one datagram from
// the address for ms but at least 4000 ms. True for a reply of at least
// `minReply` bytes. The socket is connected to the address, so nobody else's
// datagram counts, and a closed port (ICMP port unreachable) ends the wait.
bool UdpProbeAnswered(in_addr address, uint16_t port, const std::vector<uint8_t>& probe, int ms, size_t minReply,
                      const RunStatePtr& stop);

// The DNS check's query: PTR of 1.0.0.127.in-addr.arpa.
std::vector<uint8_t> DnsCheckQuery();
// The SNMP check's probe: GetNext of the system name, community "public".
std::vector<uint8_t> SnmpCheckProbe();

} // namespace corvane
