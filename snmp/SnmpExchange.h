#pragma once
// One SNMP exchange over UDP: the request to the agent, then the wait for
// its reply. Only a datagram from the agent's address and port that carries
// the request's ID counts; anything else is dropped while the wait runs. No
// retransmission: one lost datagram is a time-out (10004).
#include <cstdint>
#include <netinet/in.h>
#include <vector>
#include "JobStop.h"
#include "SnmpRequest.h"

namespace corvane {

constexpr size_t kSnmpReplyMax = 512;   // one receive of at most this many bytes

// Sends `request` from `s` (bound) to `agent` and waits at most timeoutMs for
// the reply, looking at `stop` every quarter second. 0 with the reply in
// `reply`, or the socket error (10004: timed out or stopped).
int SnmpExchange(SOCKET s, const sockaddr_in& agent, const SnmpDatagram& request, uint8_t requestId,
                 std::vector<uint8_t>& reply, int timeoutMs, const JobStop& stop);

} // namespace corvane
