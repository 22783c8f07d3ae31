#include "LocaleNumber.h"

#include <locale>
#include <sstream>

namespace corvane {
namespace {

const std::locale& UserLocale()
{
    static const std::locale locale = [] {
        try {
            return std::locale("");
        } catch (const std::runtime_error&) {
            return std::locale::classic();   // a locale named but not installed
        }
    }();
    return locale;
}

} // namespace

std::string LocaleNumber(long long n)
{
    std::ostringstream out;
    out.imbue(UserLocale());
    out << n;
    return out.str();
}

} // namespace corvane
