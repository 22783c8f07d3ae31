#pragma once
// The zone files the peer_dns name server serves (written by its start script).
#include <cstdlib>
#include <fstream>
#include <string>

namespace corvane::test {

inline std::string PeerZoneFile(const std::string& zone)
{
    const char* dir = std::getenv("CORVANE_PEERS_DIR");
    return std::string(dir ? dir : "peers") + "/dns/" + zone + ".zone";
}

// The records of a zone file: every line but blank ones, comments and directives.
inline unsigned RecordsInZoneFile(const std::string& zone)
{
    std::ifstream in(PeerZoneFile(zone));
    unsigned n = 0;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != ';' && line[0] != '$')
            ++n;
    return n;
}

} // namespace corvane::test
