#include "SystemNameServers.h"

#include <algorithm>
#include <arpa/inet.h>
#include <fstream>
#include <sstream>

namespace corvane {

std::vector<std::string> ReadSystemNameServers(const char* path)
{
    std::vector<std::string> servers;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string keyword, address;
        in_addr parsed{};
        // The lookups are IPv4 only, so IPv6 servers are of no use here.
        if (!(words >> keyword >> address) || keyword != "nameserver" ||
            inet_pton(AF_INET, address.c_str(), &parsed) != 1)
            continue;
        if (std::find(servers.begin(), servers.end(), address) == servers.end())
            servers.push_back(address);
    }
    return servers;
}

} // namespace corvane
