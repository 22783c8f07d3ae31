#pragma once
// The name servers the system is configured with.
#include <string>
#include <vector>

namespace corvane {

constexpr const char* kResolvConfPath = "/etc/resolv.conf";

// The IPv4 addresses of the "nameserver" lines of a resolv.conf file, in
// order, without repeats; none when the file cannot be read.
std::vector<std::string> ReadSystemNameServers(const char* path = kResolvConfPath);

} // namespace corvane
