#pragma once
// Splitting configuration text into lines and words without copying.
#include <string_view>
#include <vector>

namespace corvane {

// Lines split at LF; a trailing CR is dropped from each.
std::vector<std::string_view> SplitLines(std::string_view text);

// Words separated by blanks; every control byte (and DEL) counts as a blank,
// so no word carries one into a report line.
std::vector<std::string_view> SplitWords(std::string_view line);

} // namespace corvane
