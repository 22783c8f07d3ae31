#include "TraceRaw.h"

#include <algorithm>
#include <memory>
#include "EchoPayload.h"
#include "EchoStatusText.h"
#include "HostResolveUnlessStopped.h"
#include "IcmpHelper.h"
#include "IcmpPacket.h"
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
    std::unique_ptr<IcmpHelper> helper;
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

// The helper's two sockets stand for the job's sending and listening sockets.
bool StartHelper(RawTrace& t)
{
    int listenError = 0, sendError = 0;
    t.helper = IcmpHelper::Start(listenError, sendError);
    if (t.helper)
        t.helper->StopWhen(t.job.runState);
    if (t.job.backEnd == 1 && sendError) {
        AppendLine(t.job.lineWindow, FormatMessage(kMsgNoSendSocket, static_cast<unsigned>(SocketErrorFromErrno(sendError))));
        return false;
    }
    if (!t.helper) {
        AppendLine(t.job.lineWindow, FormatMessage(kMsgNoListenSocket, static_cast<unsigned>(SocketErrorFromErrno(listenError))));
        return false;
    }
    return true;
}

helper::ProbeRequest HopRequest(const RawTrace& t, unsigned ttl)
{
    helper::ProbeRequest r;
    r.destination = t.job.target.sin_addr.s_addr;
    r.ownIpHeader = t.job.backEnd == 1;
    // A raw ICMP socket sets DF on a small probe by default; our own header never did.
    r.dontFragment = !r.ownIpHeader;
    r.stampTick = true;
    r.ttl = static_cast<uint8_t>(ttl);
    r.timeoutMs = static_cast<uint32_t>(std::clamp<int64_t>(t.job.timeout, 0, helper::kMaxTimeoutMs));
    r.data = t.data;
    return r;
}

int AcceptedHop(RawTrace& t, unsigned ttl, std::span<const uint8_t> datagram, in_addr from, uint32_t elapsed)
{
    if (t.job.diagnostics && t.job.diagnosticWindow)
        for (const auto& line : DescribeDatagram(datagram, from))
            Diagnose(t.job, line);
    auto d = ParseRawIcmp(datagram);
    if (!d)
        return kProbeFailed;
    std::string line = RawHopLine(ttl, from, d->icmp.type, elapsed, t.job.probing != 0);
    if (!line.empty()) {
        if (t.job.resolveNames) {
            // A name server that never answers must not hold up Stop.
            std::string name = ReverseNameUnlessStopped(from, t.job.runState);
            if (!name.empty())
                line += " " + name;
        }
        AppendLine(t.job.lineWindow, line);
    }
    return d->icmp.type;
}

// One probe with time-to-live `ttl`: the ICMP type of its answer, or -1.
int ProbeHop(RawTrace& t, unsigned ttl)
{
    helper::ProbeAnswer answer;
    if (!t.helper->Probe(HopRequest(t, ttl), answer))
        return kProbeFailed;
    switch (answer.outcome) {
    case helper::ProbeOutcome::Answered: {
        // Read as the receive buffer of the classic trace held it.
        std::span<const uint8_t> datagram(answer.datagram.data(), std::min(answer.datagram.size(), kRawHopReceiveSize));
        return AcceptedHop(t, ttl, datagram, in_addr{answer.source}, answer.roundTripMicros / 1000);
    }
    case helper::ProbeOutcome::TimedOut:
        Diagnose(t.job, FormatPrintf("[recvfrom] %u", static_cast<unsigned>(kTimedOut)));
        return kProbeFailed;
    default:
        Diagnose(t.job, FormatPrintf("[sendto] %u", static_cast<unsigned>(SocketErrorFromErrno(answer.error))));
        return kProbeFailed;
    }
}

void HopLoop(RawTrace& t)
{
    int lastStatus = kEchoTimedOut;
    const int count = std::min(t.job.count, kMaxHopLimit);
    t.job.probing = 1;
    for (int ttl = 1; ttl < count && Running(t.job) && lastStatus != 0; ++ttl) {
        int result = ProbeHop(t, static_cast<unsigned>(ttl));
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
    RawTrace t{job, nullptr};
    t.job.diagnostics = 1;
    if (StartHelper(t))
        HopLoop(t);
    t.helper.reset();
    job.runState->store(kRunIdle);
    SendPageMessage(job.pageWindow, WM_TOOL_STATE);
}

} // namespace corvane
