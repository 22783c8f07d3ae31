#pragma once
// Zone listing: the whole zone fetched over TCP (SOA check, then AXFR) and
// printed in the style of a zone file.
#include <cstddef>
#include <string_view>
#include <netinet/in.h>
#include "DnsSink.h"
#include "platform/Worker.h"

namespace corvane {

// The connect, and each message from the start of the wait for it to its
// last byte, must be done within this time.
constexpr int kZoneMessageTimeMs = 60000;
// A transfer that never ends stops once this much text has been listed.
constexpr size_t kZoneListingMaxChars = 100'000'000;

struct ZoneLimits {
    int messageTimeMs = kZoneMessageTimeMs;
    size_t maxChars = kZoneListingMaxChars;
};

// Lists `zone` (no trailing dot) from the server at `server` (address and
// port). Returns the number of records received; 0 after an "ERROR:" line.
// A transfer that ends other than by its closing SOA says why before the
// count. A stop asked for through `runState` ends the listing within
// kStopCheckMs and a little printing, with "*** cancelled ***". `complete`,
// when given, tells whether the transfer ended with its closing SOA.
unsigned ListZone(const sockaddr_in& server, std::string_view zone, DnsSink& out, bool verbose,
                  const RunStatePtr& runState, const ZoneLimits& limits = {}, bool* complete = nullptr);

} // namespace corvane
