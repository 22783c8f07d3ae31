#pragma once
// What every tool needs from the application: the settings store and the
// ICMP back-end choice. Owned by the application, handed to each tool.
#include "platform/Profile.h"

namespace corvane {

struct AppContext {
    Profile& profile;
    int rawSock = 0;           // 0 ping-socket service, 1 raw + own IP header, 2 raw ICMP + IP_TTL
    unsigned appletMask = 0;   // "Applets": bits of optional pages left out
};

} // namespace corvane
