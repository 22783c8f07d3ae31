// What recvmsg returns from a socket's error queue: ancillary bytes (the
// extended error, the offender's address) and the quoted ICMP header. The
// first input byte splits the rest into control bytes and payload.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include "ControlMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    size_t split = std::min<size_t>(data[0] * 2u, size - 1);
    std::span<const uint8_t> control(data + 1, split), payload(data + 1 + split, size - 1 - split);
    (void)corvane::ParseErrorQueue(control, payload);
    (void)corvane::ParseReplyControl(control);
    return 0;
}
