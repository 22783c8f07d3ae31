#pragma once
// Whole numbers with the user's digit grouping ("1,234,567").
#include <cstdint>
#include <string>

namespace corvane {

struct NumberFormat final {
    std::string separator = ",";
    // As in localeconv(): each byte a group size from the right, the last one
    // repeating; CHAR_MAX (or a size of 0 or less) ends grouping.
    std::string grouping = "\3";
};

// From the user's LC_NUMERIC environment. The C and POSIX locales group
// nothing, which would print memory sizes as unreadable digit runs, so a
// locale without a separator keeps the default "," in threes.
NumberFormat UserNumberFormat();

std::string FormatGrouped(uint64_t value, const NumberFormat& format);

} // namespace corvane
