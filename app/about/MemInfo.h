#pragma once
// Available physical memory from the kernel's memory report (/proc/meminfo).
#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane {

// "MemAvailable" in KB; kernels older than 3.14 lack it, then "MemFree".
std::optional<uint64_t> ParseAvailableMemoryKb(std::string_view text);

} // namespace corvane
