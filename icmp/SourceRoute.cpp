#include "SourceRoute.h"

#include <arpa/inet.h>
#include <cstring>
#include <string>
#include "platform/HostLookup.h"

namespace corvane {

constexpr uint8_t kLooseSourceRoute = 0x83;
constexpr uint8_t kFirstSlotPointer = 4;

std::string_view HostPart(std::string_view hostText)
{
    return hostText.substr(0, hostText.find(','));
}

SourceRoute BuildSourceRoute(std::string_view hostText, in_addr target)
{
    SourceRoute route;
    size_t slot = 3;
    size_t comma = hostText.find(',');
    while (comma != std::string_view::npos && route.gateways < static_cast<int>(kMaxGateways)) {
        size_t next = hostText.find(',', comma + 1);
        std::string item(hostText.substr(comma + 1, next == std::string_view::npos ? next : next - comma - 1));
        in_addr gateway{};
        if (IsDottedAddress(item) && inet_pton(AF_INET, item.c_str(), &gateway) == 1) {
            std::memcpy(&route.block[slot], &gateway.s_addr, 4);
            slot += 4;
            ++route.gateways;
        }
        comma = next;
    }
    std::memcpy(&route.block[slot], &target.s_addr, 4);
    route.block[0] = kLooseSourceRoute;
    route.block[1] = static_cast<uint8_t>(3 + 4 * (route.gateways + 1));
    route.block[2] = kFirstSlotPointer;
    return route;
}

} // namespace corvane
