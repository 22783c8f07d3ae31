// Any bytes as /proc/meminfo.
#include <cstdint>
#include <string_view>
#include "about/MemInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)corvane::ParseAvailableMemoryKb(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
