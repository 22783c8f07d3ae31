#include "IcmpService.h"

#include <poll.h>
#include <sys/socket.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include "ControlMessages.h"
#include "IcmpPacket.h"

// The receiving half of an echo: waiting for the answer and telling ours
// from everything else that arrives on the socket.
namespace corvane {
namespace {

constexpr size_t kControlSize = 512;
constexpr size_t kErrorPayloadSize = 576;
constexpr int kMaxWakeups = 10000;   // bounds the wait loop whatever arrives

void ClearSocketError(SOCKET s)
{
    int err = 0;
    socklen_t len = sizeof err;
    getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len);
}

} // namespace

int IcmpService::AwaitAnswer(EchoReply& reply, std::span<uint8_t> replyBuffer, int timeoutMs)
{
    const int64_t deadline = m_sentAtMicros + static_cast<int64_t>(std::max(timeoutMs, 0)) * 1000;
    for (int i = 0; i < kMaxWakeups; ++i) {
        int64_t left = deadline - MonotonicMicros();
        if (left <= 0 || StopRequested(m_runState))
            break;
        pollfd p{m_socket, POLLIN, 0};
        // Short waits, so that a Stop ends a long time-out soon.
        int n = poll(&p, 1, static_cast<int>(std::min<int64_t>((left + 999) / 1000, kStopCheckMs)));
        if (n < 0 && errno != EINTR)
            break;
        if (n <= 0)
            continue;
        if ((p.revents & POLLERR) && ReadPingError(reply))
            return 1;
        if ((p.revents & POLLIN) && ReadPingReply(reply, replyBuffer))
            return 1;
    }
    return 0;
}

void IcmpService::FinishReply(EchoReply& reply, in_addr from, int status, int64_t micros) const
{
    micros = std::max<int64_t>(micros, 0);
    reply.address = from;
    reply.status = status;
    reply.roundTripMicros = static_cast<uint32_t>(std::min<int64_t>(micros, UINT32_MAX));
    reply.roundTrip = static_cast<uint32_t>(micros / 1000);
}

void IcmpService::StoreData(EchoReply& reply, std::span<const uint8_t> data, std::span<uint8_t> replyBuffer) const
{
    size_t n = std::min({data.size(), replyBuffer.size(), size_t{UINT16_MAX}});
    if (n)
        std::memcpy(replyBuffer.data(), data.data(), n);
    reply.dataSize = static_cast<uint16_t>(n);
    reply.data = replyBuffer.data();
}

int IcmpService::ReadPingReply(EchoReply& reply, std::span<uint8_t> replyBuffer)
{
    uint8_t control[kControlSize];
    sockaddr_in from{};
    iovec iov{m_recv.data(), m_recv.size()};
    msghdr msg{};
    msg.msg_name = &from;
    msg.msg_namelen = sizeof from;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    ssize_t n = recvmsg(m_socket, &msg, MSG_DONTWAIT);
    if (n < 0)
        return 0;
    std::span<const uint8_t> bytes(m_recv.data(), static_cast<size_t>(n));
    auto icmp = ParseIcmpHeader(bytes);
    if (!icmp || icmp->type != kIcmpEchoReply || icmp->sequence != m_sequence)
        return 0;   // a late answer to an earlier echo of this handle
    FinishReply(reply, from.sin_addr, kEchoSuccess, MonotonicMicros() - m_sentAtMicros);
    StoreData(reply, bytes.subspan(kIcmpHeaderSize), replyBuffer);
    reply.options = ParseReplyControl(std::span<const uint8_t>(control, msg.msg_controllen));
    return 1;
}

int IcmpService::ReadPingError(EchoReply& reply)
{
    uint8_t control[kControlSize];
    uint8_t payload[kErrorPayloadSize];
    iovec iov{payload, sizeof payload};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    ssize_t n = recvmsg(m_socket, &msg, MSG_ERRQUEUE | MSG_DONTWAIT);
    ClearSocketError(m_socket);
    if (n < 0)
        return 0;
    auto e = ParseErrorQueue(std::span<const uint8_t>(control, msg.msg_controllen),
                             std::span<const uint8_t>(payload, static_cast<size_t>(n)));
    if (!e || !IsIcmpOrigin(*e) || !e->hasQuoted || e->quoted.sequence != m_sequence)
        return 0;
    if (e->type == kIcmpRedirect)
        return 0;
    FinishReply(reply, e->hasOffender ? e->offender : in_addr{}, StatusFromIcmpError(e->type, e->code),
                MonotonicMicros() - m_sentAtMicros);
    return 1;
}

} // namespace corvane
