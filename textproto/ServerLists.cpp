#include "ServerLists.h"

#include <algorithm>
#include <cctype>

namespace corvane {
namespace {

constexpr const char* kWhoisServers[] = {
    kDefaultWhoisServer,
    "nic.ddn.mil",
    "whois.arin.net",
    "whois.ripe.net",
    "whois.apnic.net",
    "whois.nic.mil",
};

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::span<const char* const> BuiltInWhoisServers() { return kWhoisServers; }

std::vector<std::string> WithBuiltInServers(std::vector<std::string> history, std::span<const char* const> builtIns)
{
    for (const char* server : builtIns) {
        const bool present = std::any_of(history.begin(), history.end(),
                                         [&](const std::string& entry) { return SameIgnoringCase(entry, server); });
        if (!present)
            history.emplace_back(server);
    }
    return history;
}

} // namespace corvane
