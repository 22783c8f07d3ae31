#include "ProbeMatch.h"

#include "IcmpPacket.h"

namespace corvane::helper {
namespace {

bool AnswersWithError(const RawIcmpDatagram& d)
{
    if (d.icmp.type == kIcmpRedirect || !IsIcmpError(d.icmp.type))
        return false;
    return !(d.icmp.type == kIcmpDestUnreachable && d.icmp.code == 3);
}

} // namespace

MatchResult MatchProbe(std::span<const uint8_t> datagram, uint16_t identifier, uint16_t sequence)
{
    auto ip = ParseIpHeader(datagram);
    if (!ip || ip->headerLength == 0 || datagram.size() < ip->headerLength + kIcmpHeaderSize)
        return {Match::Other, PassedOver::Short};
    auto d = ParseRawIcmp(datagram);
    if (!d)
        return {Match::Other, PassedOver::OtherIcmp};
    const bool ours = d->icmp.identifier == identifier && d->icmp.sequence == sequence;
    if (d->icmp.type == kIcmpEchoReply)
        return ours ? MatchResult{Match::Answer} : MatchResult{Match::Other, PassedOver::OtherEchoReply};
    if (d->icmp.type == kIcmpEchoRequest)
        return ours ? MatchResult{Match::Ignore} : MatchResult{Match::Other, PassedOver::OtherEchoReply};
    const bool quotesOurs = d->quotesEcho && d->quoted.identifier == identifier && d->quoted.sequence == sequence;
    if (quotesOurs && AnswersWithError(*d))
        return {Match::Answer};
    return {Match::Other, PassedOver::OtherIcmp};
}

} // namespace corvane::helper
