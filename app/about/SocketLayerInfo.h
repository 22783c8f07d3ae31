#pragma once
// What the report says about the socket layer on Linux: the kernel and C
// library that provide it, whether a socket opens, the C library's version
// (running / built with) and the limits.
#include <string>

namespace corvane {

struct SocketLayerInfo final {
    std::string description;      // kernel and C library
    std::string status;           // "Running", or "Not available" when no socket opens
    unsigned versionMajor = 0;    // the C library running now
    unsigned versionMinor = 0;
    unsigned highestMajor = 0;    // and the one the program was built with
    unsigned highestMinor = 0;
    unsigned maxSockets = 0;      // open-file limit: every socket is a descriptor
    unsigned maxDatagram = 0;     // largest UDP payload over IPv4
};

constexpr unsigned kMaxUdpDatagram = 65507;   // 65535 - IP header 20 - UDP header 8

SocketLayerInfo QuerySocketLayer();

// "Linux <release> (<machine>), GNU C Library <version>"; exposed for the
// start-up check that looks for known socket-layer names.
std::string SocketLayerDescription();

} // namespace corvane
