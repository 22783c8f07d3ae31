#pragma once
// Where the discovery peers run (tests/peers/discnet): read from its env
// file; empty when the peer did not start (not root).
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace corvane::test {

inline std::map<std::string, std::string> DiscPeerEnv()
{
    std::map<std::string, std::string> values;
    const char* dir = std::getenv("CORVANE_PEERS_DIR");
    if (!dir)
        return values;
    std::ifstream in(std::string(dir) + "/discnet/env");
    std::string line;
    while (std::getline(in, line))
        if (auto eq = line.find('='); eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
    return values;
}

inline std::string DiscPeer(const std::string& key)
{
    const auto env = DiscPeerEnv();
    const auto it = env.find(key);
    return it == env.end() ? std::string() : it->second;
}

} // namespace corvane::test
