// Fuzz target: a TIME reply of any length, decoded and formatted as the
// probe does it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "TimeProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int32_t t = 0;
    const bool decoded = corvane::DecodeTimeReply({data, size}, t);
    if (decoded != (size >= 4))
        std::abort();
    if (decoded && corvane::FormatLocalTime(t).size() > 40)
        std::abort();
    return 0;
}
