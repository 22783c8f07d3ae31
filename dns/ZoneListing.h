#pragma once
// Zone listing: the whole zone fetched over TCP (SOA check, then AXFR) and
// printed in the style of a zone file.
#include <string_view>
#include <netinet/in.h>
#include "DnsSink.h"
#include "DnsTcp.h"

namespace corvane {

// Lists `zone` (no trailing dot) from the server at `server` (address and
// port). Returns the number of records received; 0 after an "ERROR:" line.
// `waitMs` bounds the connect and each wait for data.
unsigned ListZone(const sockaddr_in& server, std::string_view zone, DnsSink& out, bool verbose,
                  int waitMs = kDnsTcpWaitMs);

} // namespace corvane
