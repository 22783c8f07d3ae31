#pragma once
// Texts for echo statuses and ICMP message types.
#include <cstdint>
#include <string>

namespace corvane {

// Text of a status of the ICMP service ("Timed out", "buffer too small", ...;
// any other status "return code N").
std::string EchoStatusText(int status);

// "Echo Reply", "DestUnrchbl", "Time Exceed" ... for types 0 to 16, else "Out-of-range".
const char* IcmpTypeName(int type);

} // namespace corvane
