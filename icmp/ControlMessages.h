#pragma once
// What recvmsg hands back beside the data: the ancillary messages of a reply
// (TTL, TOS, options) and the extended error of an ICMP error taken from the
// error queue. Pure functions over bytes, so they can be fuzzed.
#include <netinet/in.h>
#include <cstdint>
#include <optional>
#include <span>
#include "EchoTypes.h"
#include "IcmpPacket.h"

namespace corvane {

// One entry of a socket's error queue (IP_RECVERR).
struct QueuedIcmpError {
    int errnoValue = 0;
    uint8_t origin = 0;      // SO_EE_ORIGIN_*
    uint8_t type = 0;        // ICMP type and code when origin is ICMP
    uint8_t code = 0;
    uint32_t info = 0;       // e.g. next-hop MTU
    bool hasOffender = false;
    in_addr offender{};      // the router or host that sent the error
    bool hasQuoted = false;  // the payload starts with our ICMP header
    IcmpHeader quoted;
};

// `control`: the msg_control bytes (msg_controllen long); `payload`: the data
// read with MSG_ERRQUEUE. nullopt when the control bytes hold no IP_RECVERR.
std::optional<QueuedIcmpError> ParseErrorQueue(std::span<const uint8_t> control,
                                               std::span<const uint8_t> payload);

// TTL, TOS and options size of a received reply (IP_RECVTTL, IP_RECVTOS, IP_RECVOPTS).
ReplyOptions ParseReplyControl(std::span<const uint8_t> control);

// True for an error from the network, as opposed to a local one.
bool IsIcmpOrigin(const QueuedIcmpError& e);

} // namespace corvane
