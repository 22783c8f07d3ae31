#pragma once
// The command line's usage text: the options, then every page with its fields.
#include <string>

namespace corvane {

std::string UsageText();
std::string VersionText();

} // namespace corvane
