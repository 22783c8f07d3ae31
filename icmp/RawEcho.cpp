#include "RawEcho.h"

#include <sys/socket.h>
#include <algorithm>
#include <cstring>
#include <vector>
#include "EchoTypes.h"
#include "IcmpPacket.h"
#include "IcmpService.h"

namespace corvane {
namespace {

constexpr uint16_t kRawEchoSequence = 1;
constexpr uint8_t kFiller = 0x49;

} // namespace

uint32_t TickCount()
{
    return static_cast<uint32_t>(MonotonicMicros() / 1000);
}

std::vector<uint8_t> BuildRawEcho(uint16_t identifier, uint32_t tickMs)
{
    std::vector<uint8_t> data(kRawEchoSize - kIcmpHeaderSize, kFiller);
    std::memcpy(data.data(), &tickMs, sizeof tickMs);
    return BuildEchoRequest(identifier, kRawEchoSequence, data);
}

RawEchoVerdict JudgeRawEchoReply(std::span<const uint8_t> datagram, uint16_t identifier)
{
    auto ip = ParseIpHeader(datagram);
    if (!ip || ip->headerLength == 0 || datagram.size() < ip->headerLength + kIcmpHeaderSize)
        return {RawEchoVerdict::Foreign, kEchoRawTooShort};
    auto d = ParseRawIcmp(datagram);
    if (!d)
        return {RawEchoVerdict::Foreign, kEchoRawNotEchoReply};
    bool ourId = d->icmp.identifier == identifier;
    if (d->icmp.type == kIcmpEchoReply)
        return {ourId ? RawEchoVerdict::Ours : RawEchoVerdict::Foreign, ourId ? kEchoSuccess : kEchoRawIdMismatch};
    if (d->icmp.type == kIcmpEchoRequest)
        return {ourId ? RawEchoVerdict::OwnRequest : RawEchoVerdict::Foreign, kEchoRawIdMismatch};
    bool aboutOurs = d->quotesEcho && d->quoted.identifier == identifier;
    return {aboutOurs ? RawEchoVerdict::Ours : RawEchoVerdict::Foreign, kEchoRawNotEchoReply};
}

int RawEcho(uint16_t identifier, SOCKET s, const sockaddr_in& target, int timeoutMs, uint32_t& roundTrip)
{
    int status = kEchoNothingTried;
    auto packet = BuildRawEcho(identifier, TickCount());
    const int64_t sentAt = MonotonicMicros();
    ssize_t sent = sendto(s, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    if (sent < static_cast<ssize_t>(packet.size()))
        return status;
    const int64_t deadline = sentAt + static_cast<int64_t>(std::max(timeoutMs, 0)) * 1000;
    int firstForeign = 0;
    uint8_t buffer[kRawReceiveSize];
    for (int i = 0; i < 10000; ++i) {
        int left = static_cast<int>((deadline - MonotonicMicros() + 999) / 1000);
        if (left <= 0)
            return firstForeign ? firstForeign : kTimedOut;
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        int n = RecvFromWithTimeout(s, buffer, sizeof buffer, 0, &from, &fromLen, left);
        if (n < 0) {
            int err = LastSocketError();
            return err == kTimedOut && firstForeign ? firstForeign : err;
        }
        auto verdict = JudgeRawEchoReply(std::span<const uint8_t>(buffer, static_cast<size_t>(n)), identifier);
        if (verdict.kind == RawEchoVerdict::Ours) {
            roundTrip = static_cast<uint32_t>((MonotonicMicros() - sentAt) / 1000);
            return verdict.status;
        }
        if (verdict.kind == RawEchoVerdict::Foreign && !firstForeign)
            firstForeign = verdict.status;
    }
    return firstForeign ? firstForeign : kTimedOut;
}

} // namespace corvane
