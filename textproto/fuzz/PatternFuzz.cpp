// Fuzz target: a pattern and a reply, split at the first NUL of the input
// (the reply is what follows it). Besides not reading out of bounds: every
// reply matches itself, and every pattern matches a reply that starts with it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include "ProbeNotation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    const std::string_view pattern = input.substr(0, nul);
    const std::string_view reply = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);
    corvane::MatchProbeReply(reply, pattern);
    if (!corvane::MatchProbeReply(reply, reply))
        std::abort();
    if (!corvane::MatchProbeReply(std::string(pattern) + std::string(reply), pattern))
        std::abort();
    return 0;
}
