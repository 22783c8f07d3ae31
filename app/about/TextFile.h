#pragma once
// Bounded reads of small system text files (/proc, /etc).
#include <cstddef>
#include <optional>
#include <string>

namespace corvane {

// Files under /proc report a size of 0, so this reads until end of file, but
// never more than `limit` bytes: a runaway file cannot exhaust memory.
constexpr size_t kTextFileLimit = 1 << 20;

std::optional<std::string> ReadTextFile(const std::string& path, size_t limit = kTextFileLimit);

} // namespace corvane
