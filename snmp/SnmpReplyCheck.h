#pragma once
// Whether a received datagram answers our request: an SNMP message whose
// PDU carries the request ID we sent. Anything else (noise, a late reply to
// an earlier request, a forged one that guessed no ID) is not an answer.
#include <cstdint>
#include <span>

namespace corvane {

bool SnmpReplyMatches(std::span<const uint8_t> datagram, uint8_t requestId);

} // namespace corvane
