#pragma once
// One echo over a raw ICMP socket, the program building the ICMP message.
#include <netinet/in.h>
#include <cstdint>
#include <span>
#include <vector>
#include "platform/SocketLayer.h"

namespace corvane {

constexpr size_t kRawEchoSize = 48;
constexpr size_t kRawReceiveSize = 128;

// How a received datagram stands to our echo.
struct RawEchoVerdict {
    enum Kind { Ours, Foreign, OwnRequest } kind = Foreign;
    int status = 0;   // 0 answered; 10 short, 11 other type, 12 other identifier
};
RawEchoVerdict JudgeRawEchoReply(std::span<const uint8_t> datagram, uint16_t identifier);

// The 48-byte echo request: tick stamp and 'I' filler.
std::vector<uint8_t> BuildRawEcho(uint16_t identifier, uint32_t tickMs);

// Sends one echo on `s` and waits up to timeoutMs for our answer. Datagrams
// that are not about our echo are passed over; when nothing of ours comes,
// the first of them decides the status (10, 11 or 12), else 10004.
int RawEcho(uint16_t identifier, SOCKET s, const sockaddr_in& target, int timeoutMs, uint32_t& roundTrip);

// Low 32 bits of the monotonic clock in milliseconds.
uint32_t TickCount();

} // namespace corvane
