#pragma once
// How a datagram the helper's raw ICMP socket reads stands to the probe it
// waits for. A raw socket sees every ICMP message of the machine: only what
// answers our probe goes back to the program, so the helper cannot be used
// to watch other people's traffic.
#include <cstdint>
#include <span>
#include "HelperProtocol.h"

namespace corvane::helper {

enum class Match {
    Answer,   // an echo reply to the probe, or an ICMP error quoting it
    Ignore,   // our own request, seen on the loopback path
    Other,    // something else: see PassedOver
};

struct MatchResult {
    Match match = Match::Other;
    PassedOver kind = PassedOver::Nothing;   // for Other
};

// Identifier and sequence as the probe carried them (memory order). Redirects
// and port unreachable never answer an echo: a redirected probe still travels
// on, and no port is involved.
MatchResult MatchProbe(std::span<const uint8_t> datagram, uint16_t identifier, uint16_t sequence);

} // namespace corvane::helper
