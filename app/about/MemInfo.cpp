#include "MemInfo.h"

#include <charconv>
#include <vector>
#include "TextLines.h"

namespace corvane {
namespace {

// "<key>: <value> kB"; the unit must be kB so that a count is never shown as memory.
std::optional<uint64_t> FieldKb(std::string_view text, std::string_view key)
{
    for (std::string_view line : SplitLines(text)) {
        const std::vector<std::string_view> words = SplitWords(line);
        if (words.size() != 3 || words[0] != key || words[2] != "kB")
            continue;
        uint64_t value = 0;
        const std::string_view digits = words[1];
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (ec == std::errc() && end == digits.data() + digits.size())
            return value;
    }
    return std::nullopt;
}

} // namespace

std::optional<uint64_t> ParseAvailableMemoryKb(std::string_view text)
{
    if (std::optional<uint64_t> available = FieldKb(text, "MemAvailable:"))
        return available;
    return FieldKb(text, "MemFree:");
}

} // namespace corvane
