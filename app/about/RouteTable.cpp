#include "RouteTable.h"

#include <arpa/inet.h>
#include <charconv>
#include <cstdint>
#include <net/if.h>
#include <net/route.h>
#include <vector>
#include "TextLines.h"

namespace corvane {
namespace {

// Columns: Iface Destination Gateway Flags RefCnt Use Metric Mask ...
enum Column : size_t { kIface = 0, kDestination = 1, kGateway = 2, kFlags = 3, kMetric = 6, kMask = 7 };

struct RouteRow {
    std::string_view iface;
    uint32_t destination = 0;
    uint32_t gateway = 0;
    uint32_t flags = 0;
    uint32_t metric = 0;
    uint32_t mask = 0;
};

bool ParseNumber(std::string_view text, uint32_t& value, int base)
{
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return ec == std::errc() && end == text.data() + text.size();
}

std::optional<RouteRow> ParseRow(std::string_view line)
{
    const std::vector<std::string_view> f = SplitWords(line);
    RouteRow row;
    if (f.size() <= kMask || f[kIface].size() >= IFNAMSIZ)
        return std::nullopt;
    row.iface = f[kIface];
    // The kernel prints each address as its 32-bit value in host order, so the
    // parsed number is already the in_addr value.
    if (!ParseNumber(f[kDestination], row.destination, 16) || !ParseNumber(f[kGateway], row.gateway, 16) ||
        !ParseNumber(f[kFlags], row.flags, 16) || !ParseNumber(f[kMetric], row.metric, 10) ||
        !ParseNumber(f[kMask], row.mask, 16))
        return std::nullopt;
    return row;
}

bool IsDefault(const RouteRow& row)
{
    return row.destination == 0 && row.mask == 0 && (row.flags & RTF_UP) != 0;
}

std::string Dotted(uint32_t value)
{
    in_addr addr{};
    addr.s_addr = value;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &addr, text, sizeof text);
    return text;
}

} // namespace

std::optional<DefaultRoute> ParseDefaultRoute(std::string_view text)
{
    std::optional<RouteRow> best;
    for (std::string_view line : SplitLines(text)) {
        const std::optional<RouteRow> row = ParseRow(line);
        if (row && IsDefault(*row) && (!best || row->metric < best->metric))
            best = row;
    }
    if (!best)
        return std::nullopt;
    DefaultRoute route;
    route.interface = std::string(best->iface);
    if ((best->flags & RTF_GATEWAY) != 0 && best->gateway != 0)
        route.gateway = Dotted(best->gateway);
    return route;
}

} // namespace corvane
