#include "DnsTcp.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

namespace corvane {

namespace {

class Deadline final {
public:
    explicit Deadline(int ms) : m_end(Clock::now() + std::chrono::milliseconds(std::max(ms, 0))) {}
    // Milliseconds left for the next wait: at most kStopCheckMs, 0 once passed.
    int NextWaitMs() const
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_end - Clock::now()).count();
        return int(std::clamp<long long>(left, 0, kStopCheckMs));
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_end;
};

TcpEnd TimedOut()
{
    SetLastSocketError(kTimedOut);
    return TcpEnd::TimedOut;
}

// Reads until `got` reaches `n`, the deadline passes, a stop is asked for or
// the peer closes or fails.
TcpEnd ReadFully(SOCKET sock, uint8_t* buf, size_t n, size_t& got, const Deadline& deadline,
                 const RunStatePtr& runState)
{
    while (got < n) {
        if (StopRequested(runState))
            return TcpEnd::Stopped;
        const int waitMs = deadline.NextWaitMs();
        if (waitMs == 0)
            return TimedOut();
        const int r = RecvWithTimeout(sock, buf + got, n - got, 0, waitMs);
        if (r > 0)
            got += size_t(r);
        else if (r == 0)
            return TcpEnd::Closed;
        else if (LastSocketError() != kTimedOut)
            return TcpEnd::Failed;
    }
    return TcpEnd::Complete;
}

TcpEnd AwaitConnected(SOCKET sock, const Deadline& deadline, const RunStatePtr& runState)
{
    for (;;) {
        if (StopRequested(runState))
            return TcpEnd::Stopped;
        const int waitMs = deadline.NextWaitMs();
        if (waitMs == 0)
            return TimedOut();
        if (WaitConnected(sock, waitMs) > 0)
            return TcpEnd::Complete;
        if (LastSocketError() != kTimedOut)
            return TcpEnd::Failed;
    }
}

} // namespace

TcpEnd ConnectDnsTcp(SOCKET sock, const sockaddr_in& to, int timeMs, const RunStatePtr& runState)
{
    if (StopRequested(runState))
        return TcpEnd::Stopped;
    const Deadline deadline(timeMs);
    if (!SetNonBlocking(sock, true))
        return TcpEnd::Failed;
    TcpEnd end = TcpEnd::Complete;
    if (::connect(sock, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        if (errno == EINPROGRESS || errno == EINTR)
            end = AwaitConnected(sock, deadline, runState);
        else {
            FailFromErrno();
            end = TcpEnd::Failed;
        }
    }
    const int error = LastSocketError();
    SetNonBlocking(sock, false);
    SetLastSocketError(error);
    return end;
}

bool SendDnsTcp(SOCKET sock, std::span<const uint8_t> msg, bool withPrefix)
{
    std::vector<uint8_t> wire;
    wire.reserve(msg.size() + 2);
    if (withPrefix) {
        wire.push_back(static_cast<uint8_t>(msg.size() >> 8));
        wire.push_back(static_cast<uint8_t>(msg.size()));
    }
    wire.insert(wire.end(), msg.begin(), msg.end());
    size_t sent = 0;
    while (sent < wire.size()) {
        ssize_t n = ::send(sock, wire.data() + sent, wire.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            FailFromErrno();
            return false;
        }
        sent += size_t(n);
    }
    return true;
}

TcpMessage RecvDnsTcp(SOCKET sock, std::span<uint8_t> buffer, int timeMs, const RunStatePtr& runState)
{
    const Deadline deadline(timeMs);
    uint8_t prefix[2];
    size_t got = 0;
    const TcpEnd end = ReadFully(sock, prefix, sizeof prefix, got, deadline, runState);
    if (end != TcpEnd::Complete)
        return {end, 0};
    const size_t length = size_t(prefix[0]) << 8 | prefix[1];
    if (length >= buffer.size()) {
        SetLastSocketError(WSAEMSGSIZE);
        return {TcpEnd::TooLong, 0};
    }
    size_t body = 0;
    return {ReadFully(sock, buffer.data(), length, body, deadline, runState), body};
}

} // namespace corvane
