#include "SnmpExchange.h"

#include <chrono>
#include <sys/socket.h>
#include "SnmpReplyCheck.h"
#include "StoppableWaits.h"

namespace corvane {
namespace {

using Clock = std::chrono::steady_clock;

bool FromAgent(const sockaddr_in& from, socklen_t fromLen, const sockaddr_in& agent)
{
    return fromLen >= socklen_t(sizeof from) && from.sin_family == AF_INET &&
           from.sin_addr.s_addr == agent.sin_addr.s_addr && from.sin_port == agent.sin_port;
}

} // namespace

int SnmpExchange(SOCKET s, const sockaddr_in& agent, const SnmpDatagram& request, uint8_t requestId,
                 std::vector<uint8_t>& reply, int timeoutMs, const JobStop& stop)
{
    reply.clear();
    if (stop.Requested())
        return kTimedOut;
    if (::sendto(s, request.data(), request.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&agent),
                 sizeof agent) != ssize_t(request.size()))
        return SocketErrorFromErrno(errno);

    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    uint8_t buffer[kSnmpReplyMax];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || stop.Requested())
            return kTimedOut;
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        const int slice = int(std::min<long long>(left, kWaitSliceMs));
        const int n = RecvFromWithTimeout(s, buffer, sizeof buffer, 0, &from, &fromLen, slice);
        if (n < 0) {
            const int error = LastSocketError();
            // ICMP errors of earlier datagrams and stray data are no reply;
            // only our own time keeps the wait.
            if (error == kTimedOut || error == WSAECONNREFUSED || error == WSAECONNRESET)
                continue;
            return error;
        }
        if (n == 0 && stop.Requested())
            return kTimedOut;   // the socket was shut down by a stop
        const std::span<const uint8_t> got(buffer, size_t(n));
        if (FromAgent(from, fromLen, agent) && SnmpReplyMatches(got, requestId)) {
            reply.assign(got.begin(), got.end());
            return 0;
        }
    }
}

} // namespace corvane
