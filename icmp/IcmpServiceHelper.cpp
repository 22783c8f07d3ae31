#include "IcmpService.h"

#include <algorithm>
#include <cerrno>
#include "IcmpPacket.h"

// The service's fallback where ping sockets are not permitted: the echo goes
// through the raw-socket helper, which hands back the datagram that answered.
namespace corvane {
namespace {

constexpr uint8_t kDontFragmentFlag = 0x02;

helper::ProbeRequest ServiceRequest(in_addr destination, std::span<const uint8_t> data, const EchoOptions* options,
                                    int timeoutMs)
{
    helper::ProbeRequest r;
    r.destination = destination.s_addr;
    r.timeoutMs = static_cast<uint32_t>(std::clamp<int64_t>(timeoutMs, 0, helper::kMaxTimeoutMs));
    r.data.assign(data.begin(), data.end());
    if (!options)
        return r;
    r.ttl = options->ttl;
    r.tos = options->tos;
    r.dontFragment = options->flags & kDontFragmentFlag;
    if (options->optionsData && options->optionsSize) {
        size_t n = std::min<size_t>(options->optionsSize, helper::kMaxIpOptions);
        r.ipOptions.assign(options->optionsData, options->optionsData + n);
    }
    return r;
}

} // namespace

int IcmpService::ExchangeThroughHelper(in_addr destination, std::span<const uint8_t> data,
                                       const EchoOptions* options, EchoReply& reply, std::span<uint8_t> replyBuffer,
                                       int timeoutMs)
{
    // What the helper would refuse gets the status a socket would have given.
    if (!helper::IsUnicastAddress(destination.s_addr))
        return kEchoBadDestination;
    if (data.size() > helper::kMaxProbeData)
        return kEchoPacketTooBig;
    helper::ProbeRequest request = ServiceRequest(destination, data, options, timeoutMs);
    if (!helper::AreAllowedIpOptions(request.ipOptions))
        return kEchoBadOption;
    helper::ProbeAnswer answer;
    if (!m_helper->Probe(request, answer))
        return kEchoGeneralFailure;
    return HelperAnswer(answer, reply, replyBuffer);
}

void IcmpService::StopWhen(RunStatePtr runState)
{
    if (m_helper)
        m_helper->StopWhen(runState);
    m_runState = std::move(runState);
}

int IcmpService::HelperAnswer(const helper::ProbeAnswer& answer, EchoReply& reply, std::span<uint8_t> replyBuffer) const
{
    switch (answer.outcome) {
    case helper::ProbeOutcome::TimedOut: return kEchoTimedOut;
    case helper::ProbeOutcome::SendFailed: return EchoStatusFromSendErrno(answer.error);
    // EPERM: IP options its user may not set, as a ping socket refuses them.
    case helper::ProbeOutcome::Rejected: return answer.error == EPERM ? kEchoBadOption : kEchoBadRequest;
    case helper::ProbeOutcome::Answered: break;
    }
    auto d = ParseRawIcmp(answer.datagram);
    if (!d)
        return kEchoGeneralFailure;
    const in_addr from{answer.source};
    if (d->icmp.type != kIcmpEchoReply) {
        FinishReply(reply, from, StatusFromIcmpError(d->icmp.type, d->icmp.code), answer.roundTripMicros);
        return kEchoSuccess;
    }
    FinishReply(reply, from, kEchoSuccess, answer.roundTripMicros);
    StoreData(reply, d->icmpData, replyBuffer);
    reply.options = {d->ip.ttl, d->ip.tos, 0, static_cast<uint8_t>(d->ip.headerLength - kIpHeaderMin)};
    return kEchoSuccess;
}

} // namespace corvane
