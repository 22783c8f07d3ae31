#include "RawEcho.h"

#include <algorithm>
#include "EchoTypes.h"
#include "IcmpPacket.h"
#include "IcmpService.h"

namespace corvane {
namespace {

constexpr uint8_t kFiller = 0x49;

int PassedOverStatus(helper::PassedOver kind)
{
    switch (kind) {
    case helper::PassedOver::Short: return kEchoRawTooShort;
    case helper::PassedOver::OtherEchoReply: return kEchoRawIdMismatch;
    case helper::PassedOver::OtherIcmp: return kEchoRawNotEchoReply;
    case helper::PassedOver::Nothing: break;
    }
    return kTimedOut;
}

} // namespace

uint32_t TickCount()
{
    return static_cast<uint32_t>(MonotonicMicros() / 1000);
}

std::vector<uint8_t> RawEchoData()
{
    return std::vector<uint8_t>(kRawEchoSize - kIcmpHeaderSize, kFiller);
}

int RawEchoStatus(const helper::ProbeAnswer& answer)
{
    switch (answer.outcome) {
    case helper::ProbeOutcome::Answered:
        return answer.icmpType == kIcmpEchoReply ? kEchoSuccess : kEchoRawNotEchoReply;
    case helper::ProbeOutcome::TimedOut:
        return PassedOverStatus(answer.passedOver);
    default:
        return kEchoNothingTried;
    }
}

int RawEcho(IcmpHelper& helper, const sockaddr_in& target, int timeoutMs, uint32_t& roundTrip)
{
    helper::ProbeRequest request;
    request.destination = target.sin_addr.s_addr;
    request.dontFragment = true;   // as a raw socket sends a small echo by default
    request.stampTick = true;
    request.timeoutMs = static_cast<uint32_t>(std::clamp<int64_t>(timeoutMs, 0, helper::kMaxTimeoutMs));
    request.data = RawEchoData();
    helper::ProbeAnswer answer;
    if (!helper::IsUnicastAddress(request.destination) || !helper.Probe(request, answer))
        return kEchoNothingTried;
    if (answer.outcome == helper::ProbeOutcome::Answered)
        roundTrip = answer.roundTripMicros / 1000;
    return RawEchoStatus(answer);
}

} // namespace corvane
