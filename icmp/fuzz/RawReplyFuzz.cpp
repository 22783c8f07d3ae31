// Raw ICMP datagrams as a raw socket reads them: IP header, ICMP header and,
// for errors, the quoted request. Parses, matches (as the helper does) and
// prints them.
#include <cstddef>
#include <cstdint>
#include <span>
#include "IcmpPacket.h"
#include "ProbeMatch.h"
#include "TraceRaw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::span<const uint8_t> bytes(data, size);
    in_addr from{0x0100007f};
    if (auto d = corvane::ParseRawIcmp(bytes))
        (void)corvane::RawHopLine(1, from, d->icmp.type, 0, true);
    (void)corvane::helper::MatchProbe(bytes, 0x4242, 1);
    (void)corvane::DescribeDatagram(bytes, from);
    return 0;
}
