#pragma once
// This computer's host name.
#include <optional>
#include <string>

namespace corvane {

std::string LocalHostName();   // empty when the system has none

} // namespace corvane
