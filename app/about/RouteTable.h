#pragma once
// The kernel's IPv4 routing table (/proc/net/route): the default route.
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

struct DefaultRoute final {
    std::string interface;   // device that carries it
    std::string gateway;     // dotted; empty when the route has no gateway (point-to-point)
};

// The usable default route with the lowest metric (the first of equals).
std::optional<DefaultRoute> ParseDefaultRoute(std::string_view text);

} // namespace corvane
