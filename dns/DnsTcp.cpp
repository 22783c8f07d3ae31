#include "DnsTcp.h"

#include <cerrno>
#include <vector>

namespace corvane {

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

int RecvDnsTcp(SOCKET sock, std::span<uint8_t> buffer, int waitMs)
{
    uint8_t prefix[2];
    size_t got = 0;
    while (got < sizeof prefix) {
        int n = RecvWithTimeout(sock, prefix + got, sizeof prefix - got, 0, waitMs);
        if (n <= 0)
            return n;
        got += size_t(n);
    }
    size_t length = size_t(prefix[0]) << 8 | prefix[1];
    if (length >= buffer.size()) {
        SetLastSocketError(WSAEMSGSIZE);
        return -1;
    }
    size_t body = 0;
    while (body < length) {
        int n = RecvWithTimeout(sock, buffer.data() + body, length - body, 0, waitMs);
        if (n <= 0)
            break;
        body += size_t(n);
    }
    return int(body);
}

} // namespace corvane
