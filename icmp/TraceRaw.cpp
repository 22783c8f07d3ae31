#include "TraceRaw.h"

#include <sys/socket.h>
#include <algorithm>
#include <cstring>
#include "EchoPayload.h"
#include "EchoStatusText.h"
#include "HostResolve.h"
#include "IcmpPacket.h"
#include "IcmpService.h"
#include "RawEcho.h"
#include "TraceWorker.h"
#include "platform/Messages.h"
#include "platform/Output.h"

namespace corvane {
namespace {

constexpr unsigned kMsgTooShort = 11355;
constexpr unsigned kMsgTime = 11362;
constexpr unsigned kMsgNoSendSocket = 11363;
constexpr unsigned kMsgNoListenSocket = 11364;
constexpr unsigned kMsgHostReached = 11346;
constexpr unsigned kMsgNotReached = 11345;
constexpr int kProbeFailed = -1;

struct RawTrace {
    EchoJob& job;
    SOCKET sendSocket = INVALID_SOCKET;
    SOCKET listenSocket = INVALID_SOCKET;
    std::vector<uint8_t> data = BuildProbeData(static_cast<int>(kRawProbeData));
};

bool Running(const EchoJob& job)
{
    return job.runState && job.runState->load() == kRunBusy;
}

void Diagnose(const EchoJob& job, const std::string& text)
{
    if (job.diagnostics && job.diagnosticWindow)
        AppendLine(job.diagnosticWindow, text);
}

bool OpenSockets(RawTrace& t)
{
    t.listenSocket = OpenSocket(SOCK_RAW, IPPROTO_ICMP);
    int listenError = LastSocketError();
    if (t.job.backEnd == 1) {
        t.sendSocket = OpenSocket(SOCK_RAW, IPPROTO_RAW);
        if (t.sendSocket == INVALID_SOCKET) {
            AppendLine(t.job.lineWindow, FormatMessage(kMsgNoSendSocket, static_cast<unsigned>(LastSocketError())));
            return false;
        }
    }
    if (t.listenSocket == INVALID_SOCKET) {
        AppendLine(t.job.lineWindow, FormatMessage(kMsgNoListenSocket, static_cast<unsigned>(listenError)));
        return false;
    }
    if (t.job.backEnd != 1)
        t.sendSocket = t.listenSocket;
    return true;
}

void CloseSockets(RawTrace& t)
{
    if (t.sendSocket != t.listenSocket)
        CloseSocket(t.sendSocket);
    CloseSocket(t.listenSocket);
}

// An ICMP error that the kernel counts as fatal leaves a socket error behind,
// which would fail the next send or receive of an unrelated probe.
void ClearSocketError(SOCKET s)
{
    int err = 0;
    socklen_t len = sizeof err;
    getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len);
}

bool SendProbe(RawTrace& t, unsigned ttl, uint16_t sequence, uint32_t tick)
{
    ClearSocketError(t.listenSocket);
    if (t.sendSocket != t.listenSocket)
        ClearSocketError(t.sendSocket);
    std::vector<uint8_t> data = t.data;
    std::memcpy(data.data(), &tick, sizeof tick);
    std::vector<uint8_t> packet = BuildEchoRequest(t.job.identifier, sequence, data);
    if (t.job.backEnd == 1) {
        auto ip = BuildIpHeader(static_cast<uint16_t>(kIpHeaderMin + packet.size()), static_cast<uint16_t>(tick),
                                static_cast<uint8_t>(ttl), 0, t.job.target.sin_addr.s_addr);
        packet.insert(packet.begin(), ip.begin(), ip.end());
    } else {
        int value = static_cast<int>(ttl);
        setsockopt(t.sendSocket, SOL_IP, IP_TTL, &value, sizeof value);
    }
    ssize_t n = sendto(t.sendSocket, packet.data(), packet.size(), 0,
                       reinterpret_cast<const sockaddr*>(&t.job.target), sizeof t.job.target);
    if (n < 0) {
        FailFromErrno();
        Diagnose(t.job, FormatPrintf("[sendto] %u", static_cast<unsigned>(LastSocketError())));
        return false;
    }
    return true;
}

int AcceptedHop(RawTrace& t, unsigned ttl, std::span<const uint8_t> datagram, in_addr from, uint32_t elapsed)
{
    if (t.job.diagnostics && t.job.diagnosticWindow)
        for (const auto& line : DescribeDatagram(datagram, from))
            Diagnose(t.job, line);
    auto d = ParseRawIcmp(datagram);
    std::string line = RawHopLine(ttl, from, d->icmp.type, elapsed, t.job.probing != 0);
    if (!line.empty()) {
        if (t.job.resolveNames) {
            std::string name = ReverseName(from);
            if (!name.empty())
                line += " " + name;
        }
        AppendLine(t.job.lineWindow, line);
    }
    return d->icmp.type;
}

// Waits one time-out for the answer to probe `sequence`; other datagrams are
// passed over. Returns the ICMP type of the answer or -1.
int ReceiveHop(RawTrace& t, unsigned ttl, uint16_t sequence, uint32_t tickBefore)
{
    const int64_t deadline = MonotonicMicros() + static_cast<int64_t>(std::max(t.job.timeout, 0)) * 1000;
    uint8_t buffer[kRawHopReceiveSize];
    for (int i = 0; i < 10000; ++i) {
        int left = static_cast<int>((deadline - MonotonicMicros() + 999) / 1000);
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        int n = left > 0 ? RecvFromWithTimeout(t.listenSocket, buffer, sizeof buffer, 0, &from, &fromLen, left) : -1;
        if (left <= 0)
            SetLastSocketError(kTimedOut);
        if (n < 0) {
            Diagnose(t.job, FormatPrintf("[recvfrom] %u", static_cast<unsigned>(LastSocketError())));
            return kProbeFailed;
        }
        std::span<const uint8_t> datagram(buffer, static_cast<size_t>(n));
        auto ip = ParseIpHeader(datagram);
        if (!ip || datagram.size() < ip->headerLength + kIcmpHeaderSize) {
            std::string text;
            FormatMessageText(text, Message(kMsgTooShort), {static_cast<long long>(n), std::string_view(DottedAddress(from.sin_addr))});
            Diagnose(t.job, text);
            continue;
        }
        if (AnswersProbe(datagram, t.job.identifier, sequence))
            return AcceptedHop(t, ttl, datagram, from.sin_addr, TickCount() - tickBefore);
    }
    return kProbeFailed;
}

void HopLoop(RawTrace& t)
{
    int lastStatus = kEchoTimedOut;
    const int count = std::min(t.job.count, kMaxHopLimit);
    t.job.probing = 1;
    for (int ttl = 1; ttl < count && Running(t.job) && lastStatus != 0; ++ttl) {
        uint32_t tick = TickCount();
        uint16_t sequence = static_cast<uint16_t>(++t.job.sequence);
        int result = SendProbe(t, static_cast<unsigned>(ttl), sequence, tick)
                         ? ReceiveHop(t, static_cast<unsigned>(ttl), sequence, tick)
                         : kProbeFailed;
        if (result < 0 || result > 256) {
            lastStatus = kEchoTimedOut;
            AppendLine(t.job.lineWindow, FormatPrintf("%2u      *      * %s", static_cast<unsigned>(ttl), ""));
        } else {
            lastStatus = result == kIcmpTimeExceeded ? kEchoTimedOut : result;
        }
    }
    t.job.probing = 0;
    AppendLine(t.job.lineWindow, CutAtReturn(Message(lastStatus == 0 ? kMsgHostReached : kMsgNotReached)));
}

} // namespace

bool AnswersProbe(std::span<const uint8_t> datagram, uint16_t identifier, uint16_t sequence)
{
    auto d = ParseRawIcmp(datagram);
    if (!d)
        return false;
    if (d->icmp.type == kIcmpDestUnreachable && d->icmp.code == 3)
        return false;
    if (d->icmp.type == kIcmpEchoReply)
        return d->icmp.identifier == identifier && d->icmp.sequence == sequence;
    return d->quotesEcho && d->quoted.identifier == identifier && d->quoted.sequence == sequence;
}

std::vector<std::string> DescribeDatagram(std::span<const uint8_t> datagram, in_addr from)
{
    std::vector<std::string> lines;
    auto ip = ParseIpHeader(datagram);
    if (ip && ip->headerLength > 0)
        lines.push_back(FormatPrintf(
            "[iphdr] H:%x V:%x S:%02x L:%04x I:%04x O:%04x T:%02x P:%02x C:%04x S:%08x D:%08x",
            ip->headerLength / 4u, static_cast<unsigned>(ip->version), static_cast<unsigned>(ip->tos),
            static_cast<unsigned>(ip->totalLength), static_cast<unsigned>(ip->identification),
            static_cast<unsigned>(ip->fragment), static_cast<unsigned>(ip->ttl),
            static_cast<unsigned>(ip->protocol), static_cast<unsigned>(ip->checksum),
            static_cast<unsigned>(ip->source), static_cast<unsigned>(ip->destination)));
    size_t headerLength = ip ? ip->headerLength : 0;
    if (!ip || datagram.size() < headerLength + kIcmpHeaderSize) {
        std::string text;
        FormatMessageText(text, Message(kMsgTooShort),
                          {static_cast<long long>(datagram.size()), std::string_view(DottedAddress(from))});
        lines.push_back(text);
        return lines;
    }
    auto icmp = ParseIcmpHeader(datagram.subspan(headerLength));
    lines.push_back(FormatPrintf("[icmphdr] T:%02x C:%02x S:%04x I:%04x Q:%04x", static_cast<unsigned>(icmp->type),
                                 static_cast<unsigned>(icmp->code), static_cast<unsigned>(icmp->checksum),
                                 static_cast<unsigned>(icmp->identifier), static_cast<unsigned>(icmp->sequence)));
    return lines;
}

std::string RawHopLine(unsigned ttl, in_addr from, uint8_t type, uint32_t elapsed, bool probing)
{
    std::string address = DottedAddress(from);
    if (type == kIcmpEchoReply || type == kIcmpTimeExceeded)
        return FormatPrintf("%2u %s: %s=%u ms", ttl, address.c_str(), Message(kMsgTime).c_str(), elapsed);
    if (probing)
        return FormatPrintf("%2u %s: (%s)", ttl, address.c_str(), IcmpTypeName(type));
    return {};
}

void TraceViaRawSockets(EchoJob job)
{
    SendPageMessage(job.pageWindow, WM_TOOL_STATE);
    RawTrace t{job};
    t.job.diagnostics = 1;
    if (OpenSockets(t))
        HopLoop(t);
    CloseSockets(t);
    job.runState->store(kRunIdle);
    SendPageMessage(job.pageWindow, WM_TOOL_STATE);
}

} // namespace corvane
