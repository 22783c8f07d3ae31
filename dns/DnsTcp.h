#pragma once
// DNS over TCP: every message travels behind a 2-byte big-endian length.
// The waits here end at a deadline and look at the run state at least every
// kStopCheckMs, so neither a silent nor a trickling peer holds a job that
// the user asked to stop.
#include <cstddef>
#include <cstdint>
#include <span>
#include "platform/SocketLayer.h"
#include "platform/Worker.h"

namespace corvane {

// A TCP message may be as long as its 16-bit length says.
constexpr size_t kMaxDnsTcpMessage = 65535;
// How long a wait runs before it looks at the run state again.
constexpr int kStopCheckMs = 200;

// How a connect or the receiving of one message ended.
enum class TcpEnd {
    Complete,   // connected, or the whole message is in
    Closed,     // the peer closed the connection first
    TimedOut,   // the deadline passed first (last socket error 10004)
    Stopped,    // the run state asked the job to end
    TooLong,    // the length does not fit the buffer (10040)
    Failed,     // a socket error (last socket error set)
};

struct TcpMessage {
    TcpEnd end;
    size_t length;   // bytes of the message in the buffer, whole or not
};

// Connects within `timeMs` unless the run state asks to stop first. The
// socket is back in blocking mode afterwards.
TcpEnd ConnectDnsTcp(SOCKET sock, const sockaddr_in& to, int timeMs, const RunStatePtr& runState);

// Sends `msg`, with the length prefix in front when `withPrefix`, until every
// byte is out. False on a socket error (last socket error set).
bool SendDnsTcp(SOCKET sock, std::span<const uint8_t> msg, bool withPrefix);

// Receives one message into `buffer`: its length, then its body, all within
// `timeMs` of the call, however the bytes trickle in. A length of the
// buffer's size or more is TooLong. When the message does not come whole,
// what arrived of its body is in the buffer.
TcpMessage RecvDnsTcp(SOCKET sock, std::span<uint8_t> buffer, int timeMs, const RunStatePtr& runState);

} // namespace corvane
