#include "NetInterfaces.h"

#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane {
namespace {

// An IPv4 address or mask as dotted text (empty for anything else).
std::string DottedMask(const sockaddr* mask)
{
    if (mask == nullptr || mask->sa_family != AF_INET)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(mask)->sin_addr, text, sizeof text);
    return text;
}

} // namespace

std::vector<InterfaceEntry> ListIpv4Interfaces()
{
    std::vector<InterfaceEntry> list;
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0)
        return list;
    for (const ifaddrs* ifa = all; ifa != nullptr; ifa = ifa->ifa_next) {
        if (ifa->ifa_addr == nullptr || ifa->ifa_addr->sa_family != AF_INET || ifa->ifa_name == nullptr)
            continue;
        list.push_back({ifa->ifa_name, (ifa->ifa_flags & IFF_LOOPBACK) != 0, DottedMask(ifa->ifa_netmask),
                        DottedMask(ifa->ifa_addr), (ifa->ifa_flags & IFF_UP) != 0});
    }
    freeifaddrs(all);
    return list;
}

const InterfaceEntry* ChooseReportInterface(const std::vector<InterfaceEntry>& interfaces,
                                            const std::string& defaultRouteInterface)
{
    if (!defaultRouteInterface.empty())
        for (const InterfaceEntry& entry : interfaces)
            if (entry.name == defaultRouteInterface)
                return &entry;
    for (const InterfaceEntry& entry : interfaces)
        if (!entry.loopback && entry.up)
            return &entry;
    for (const InterfaceEntry& entry : interfaces)
        if (entry.loopback && entry.up)
            return &entry;
    return nullptr;
}

std::optional<int> InterfaceMtu(const std::string& name)
{
    ifreq request{};
    if (name.empty() || name.size() >= sizeof request.ifr_name)
        return std::nullopt;
    std::memcpy(request.ifr_name, name.data(), name.size());
    // Any socket will do for the query; nothing is sent.
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return std::nullopt;
    const int rc = ioctl(s, SIOCGIFMTU, &request);
    close(s);
    if (rc != 0)
        return std::nullopt;
    return request.ifr_mtu;
}

} // namespace corvane
