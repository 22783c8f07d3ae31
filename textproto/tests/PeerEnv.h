#pragma once
// Where the textproto peer runs (tests/peers/textproto): read from its env
// file; empty when the peer did not start (not root).
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace corvane::test {

inline std::map<std::string, std::string> TextPeerEnv()
{
    std::map<std::string, std::string> values;
    const char* dir = std::getenv("CORVANE_PEERS_DIR");
    if (!dir)
        return values;
    std::ifstream in(std::string(dir) + "/textproto/env");
    std::string line;
    while (std::getline(in, line))
        if (auto eq = line.find('='); eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
    return values;
}

// True inside the peer's namespace (tests/peers/textproto/in-namespace).
inline bool InTextNamespace() { return std::getenv("CORVANE_TEXTPROTO_NETNS") != nullptr; }

} // namespace corvane::test
