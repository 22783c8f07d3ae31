// What the program reads from the raw-socket helper's pipe: the greeting and
// the answers, then the datagram an answer carries, as the raw back-ends
// judge and print it.
#include <cstddef>
#include <cstdint>
#include <span>
#include "HelperProtocol.h"
#include "IcmpPacket.h"
#include "RawEcho.h"
#include "TraceRaw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace corvane;
    std::span<const uint8_t> bytes(data, size);
    (void)helper::DecodeGreeting(bytes);
    auto answer = helper::DecodeAnswer(bytes);
    if (!answer)
        return 0;
    (void)RawEchoStatus(*answer);
    in_addr from{answer->source};
    if (auto d = ParseRawIcmp(answer->datagram))
        (void)RawHopLine(1, from, d->icmp.type, answer->roundTripMicros / 1000, true);
    (void)DescribeDatagram(answer->datagram, from);
    return 0;
}
