#pragma once
// The data every echo carries: the payload text, repeated or cut to size.
#include <cstdint>
#include <string_view>
#include <vector>

namespace corvane {

constexpr std::string_view kEchoPayloadText = "Vigilo - A Network Monitoring Tool's Ping Data ";

// Service echo data of n bytes: the text repeated to exactly n bytes, or its
// first n bytes when n is not longer than the text.
std::vector<uint8_t> BuildEchoData(int n);

// Traceroute echo data of n bytes: the text followed by zero bytes (or its
// first n bytes when n is not longer than the text).
std::vector<uint8_t> BuildProbeData(int n);

} // namespace corvane
