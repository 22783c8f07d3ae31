#pragma once
// The computer's IPv4 interfaces: which one the report describes, its netmask and MTU.
#include <optional>
#include <string>
#include <vector>

namespace corvane {

struct InterfaceEntry final {
    std::string name;
    bool loopback = false;
    std::string netmask;   // dotted
    std::string address;   // dotted
    bool up = true;
};

// Every IPv4 address of every interface, in the system's order.
std::vector<InterfaceEntry> ListIpv4Interfaces();

// The interface of the default route; without one (or when it has no IPv4
// address) the first interface that is up and not a loopback; a loopback
// only when there is no other. Null when none fits.
const InterfaceEntry* ChooseReportInterface(const std::vector<InterfaceEntry>& interfaces,
                                            const std::string& defaultRouteInterface);

std::optional<int> InterfaceMtu(const std::string& name);

} // namespace corvane
