#pragma once
// What the WinNet page lists: the keywords of its "Network Items" box and
// the mask each selects. Any other text names a server to describe.
#include <optional>
#include <string>
#include <vector>

namespace corvane {

constexpr unsigned kListNetworks = 1;
constexpr unsigned kListDomains = 2;
constexpr unsigned kListServers = 4;
constexpr unsigned kListShares = 8;
constexpr unsigned kListAll = 15;

constexpr const char* kAllKeyword = "all";

// The keywords in the box's (sorted) order.
const std::vector<std::string>& NetworkItemKeywords();

// The mask of a keyword (any letter case); nothing for other text.
std::optional<unsigned> NetworkItemMask(const std::string& text);

} // namespace corvane
