// Any bytes as /proc/mounts: every entry kept has a usable path.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include "about/MountTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const corvane::MountEntry& entry : corvane::ParseMounts(text))
        if (entry.mountPoint.empty() || entry.mountPoint.find('\0') != std::string::npos)
            std::abort();
    (void)corvane::LocalDiskMounts(text);
    return 0;
}
