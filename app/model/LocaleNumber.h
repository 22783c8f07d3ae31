#pragma once
// Whole numbers in the user's locale (digit grouping from LC_NUMERIC / LANG),
// as list columns show them.
#include <string>

namespace corvane {

std::string LocaleNumber(long long n);

} // namespace corvane
