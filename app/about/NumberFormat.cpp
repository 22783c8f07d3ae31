#include "NumberFormat.h"

#include <climits>
#include <langinfo.h>
#include <locale.h>

namespace corvane {
namespace {

// Group sizes from the right, expanded until they cover `digits` digits.
bool IsGroupBoundary(size_t fromRight, const std::string& grouping)
{
    size_t covered = 0;
    for (size_t i = 0; covered < fromRight; ++i) {
        const char size = i < grouping.size() ? grouping[i] : grouping.empty() ? 0 : grouping.back();
        if (size <= 0 || size == CHAR_MAX)
            return false;
        covered += static_cast<size_t>(size);
        if (covered == fromRight)
            return true;
    }
    return false;
}

} // namespace

NumberFormat UserNumberFormat()
{
    NumberFormat format;
    const locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr))
        return format;
    const std::string separator = nl_langinfo_l(THOUSEP, user);
    const std::string grouping = nl_langinfo_l(GROUPING, user);
    freelocale(user);
    if (!separator.empty()) {
        format.separator = separator;
        format.grouping = grouping;
    }
    return format;
}

std::string FormatGrouped(uint64_t value, const NumberFormat& format)
{
    const std::string digits = std::to_string(value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        const size_t fromRight = digits.size() - i;
        if (i > 0 && IsGroupBoundary(fromRight, format.grouping))
            out += format.separator;
        out += digits[i];
    }
    return out;
}

} // namespace corvane
