#pragma once
// DNS over TCP: every message travels behind a 2-byte big-endian length.
#include <cstddef>
#include <cstdint>
#include <span>
#include "platform/SocketLayer.h"

namespace corvane {

constexpr int kDnsTcpWaitMs = 60000;
// A TCP message may be as long as its 16-bit length says.
constexpr size_t kMaxDnsTcpMessage = 65535;

// Sends `msg`, with the length prefix in front when `withPrefix`, until every
// byte is out. False on a socket error (last socket error set).
bool SendDnsTcp(SOCKET sock, std::span<const uint8_t> msg, bool withPrefix);

// Receives one message into `buffer`: waits up to `waitMs` for its length,
// fails with 10040 when the length does not fit the buffer, then reads the
// body with a fresh wait for each part; a wait that runs out or a closed
// connection ends the body early and what arrived is returned. -1 (10004)
// when nothing arrives in the first wait, 0 when the peer closed.
int RecvDnsTcp(SOCKET sock, std::span<uint8_t> buffer, int waitMs = kDnsTcpWaitMs);

} // namespace corvane
