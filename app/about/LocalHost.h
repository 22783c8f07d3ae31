#pragma once
// This computer's host name and its first IPv4 address.
#include <optional>
#include <string>

namespace corvane {

std::string LocalHostName();   // empty when the system has none
std::optional<std::string> ResolveFirstAddress(const std::string& host);

} // namespace corvane
