#pragma once
// One echo over a raw ICMP socket (back-ends 1 and 2), sent by the raw-socket
// helper: a 48-byte request of a tick stamp and 'I' filler.
#include <netinet/in.h>
#include <cstdint>
#include <vector>
#include "HelperProtocol.h"
#include "IcmpHelper.h"

namespace corvane {

constexpr size_t kRawEchoSize = 48;

// The request's 40 data bytes; the helper writes the tick stamp over the first 4.
std::vector<uint8_t> RawEchoData();

// The status of a raw echo from the helper's answer: 0 for our echo reply, 11
// for an ICMP error about our echo; when nothing of ours came, the first
// datagram passed over decides (10 short, 11 another type, 12 another
// identifier), else 10004. 10065 when nothing went out.
int RawEchoStatus(const helper::ProbeAnswer& answer);

// Sends one echo through `helper` and waits up to timeoutMs for our answer.
int RawEcho(IcmpHelper& helper, const sockaddr_in& target, int timeoutMs, uint32_t& roundTrip);

// Low 32 bits of the monotonic clock in milliseconds.
uint32_t TickCount();

} // namespace corvane
