#pragma once
// The resolver configuration (/etc/resolv.conf) as the About report shows it.
#include <string>
#include <string_view>

namespace corvane {

// Longest value shown; longer lists keep only the entries that fit whole.
constexpr size_t kConfigValueLimit = 255;

struct ResolverConfig final {
    std::string domain;        // "domain", else the first name of "search"; empty = none
    std::string nameServers;   // every "nameserver" address, separated by blanks
};

ResolverConfig ParseResolvConf(std::string_view text);

} // namespace corvane
