// Fuzz target: a command in the escape notation. Decoding never grows the
// text, and a text without escape characters decodes to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include "ProbeNotation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view command(reinterpret_cast<const char*>(data), size);
    const std::string sent = corvane::DecodeProbeEscapes(command);
    if (sent.size() > command.size())
        std::abort();
    if (command.find_first_of("\\%") == std::string_view::npos && sent != command)
        std::abort();
    corvane::FilterForTrace(sent);
    return 0;
}
