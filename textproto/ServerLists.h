#pragma once
// The built-in servers of the Whois and Quote pages, and how they join the
// saved history of a server box.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The registry of commercial domain names: the Whois server box's default text.
constexpr const char* kDefaultWhoisServer = "whois.verisign-grs.com";

// Appended to the Whois server history in this order, each unless present:
// the commercial domain registry, the defence data network information
// centre, the American, European and Asia-Pacific regional address
// registries, and the military network information centre.
std::span<const char* const> BuiltInWhoisServers();

// The Quote server box's built-in server, a public Quote of the Day service.
constexpr const char* kDefaultQuoteServer = "djxmmx.net";

// `history` with each of `builtIns` that it lacks (whole entry, case
// ignored) appended in order.
std::vector<std::string> WithBuiltInServers(std::vector<std::string> history,
                                            std::span<const char* const> builtIns);

} // namespace corvane
