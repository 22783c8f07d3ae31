#pragma once
// SNMP version 1 requests written byte by byte: Get or GetNext of one object
// identifier given as dotted numbers, the six system values at once
// ("*sysInfo"), and the fixed system-name probe. Lengths take one byte while
// the content stays below 128 bytes and the long form beyond, so long
// identifiers and communities still make a well-formed datagram.
#include <cstdint>
#include <string_view>
#include <vector>

namespace corvane {

using SnmpDatagram = std::vector<uint8_t>;

// The keyword that asks for system name, description, up time, contact,
// location and object ID in one GetNext.
constexpr std::string_view kSnmpSysInfo = "*sysInfo";

// The number at the start of an identifier component, read as far as digits
// go (none: 0, as atoi would), wrapping as an unsigned 32-bit value.
uint32_t LeadingNumber(std::string_view component);

// A request ID: the low 8 bits of the millisecond tick count.
uint8_t SnmpRequestId();

// Writes the request into `out` (replacing what was there) and returns its
// length, or -1 (and `out` empty) when no binding could be written: `what`
// empty, its first number missing or 0, or no "." after it. `what` ==
// "*sysInfo" (exactly) always asks with GetNext.
int BuildSnmpRequest(SnmpDatagram& out, std::string_view what, std::string_view community, bool getNext,
                     uint8_t requestId);

// GetNext of 1.3.6.1.2.1.1.5 (the system name): community length + 33 bytes
// for a community below 95 bytes.
int BuildSysNameProbe(SnmpDatagram& out, std::string_view community, uint8_t requestId);

// The BER bytes of a dotted identifier text (first two numbers joined as
// first × 40 + second, base 128 after). Empty when the text does not start
// with a positive number followed by ".". An empty component ends it.
std::vector<uint8_t> EncodeObjectId(std::string_view text);

} // namespace corvane
