#pragma once
// The host whois lookup the Info page runs on its worker: ask a whois server
// about a host by its official name, dropping the leftmost label while the
// server has no match, then by network number ("NET 10.1.2.3", cut at each
// last dot). Blocking; every wait ends within a second of a stop.
#include <cstdint>
#include <string>
#include <netinet/in.h>
#include "DebugTrace.h"
#include "WhoisJob.h"

namespace corvane {

constexpr size_t kHostWhoisChunk = 511;

struct HostWhoisRequest {
    std::string server;         // whois server: dotted address or name
    std::string host;           // the host as the user typed it
    std::string officialName;   // may be empty: the query then starts from `host`
    in_addr address{};          // the host's address, for the "NET" queries
    WindowHandle output = 0;
    RunStatePtr runState;       // the caller's: anything but busy stops the lookup
    uint16_t port = kWhoisPort;
    TraceFn trace = DebugTrace(kWhoisTrace);
};

// Shows the replies in the output pane. True when it ended normally (a stop
// once the server's address is known included); false when it reported a
// failure, or was stopped before that. `lastChunk` receives the last chunk read (at
// most 511 bytes, as text).
bool HostWhoisLookup(const HostWhoisRequest& request, std::string* lastChunk = nullptr);

// The next query after a "No match" (queries end in CR LF), as the lookup
// clips them; `nameMode` turns false when it goes over to the network
// number. Empty when there is nothing left to ask. `gotData`: the last
// connection received something besides the "No match".
std::string NextHostWhoisQuery(const std::string& query, bool& nameMode, bool gotData, in_addr address,
                               const TraceFn& trace = {});

} // namespace corvane
