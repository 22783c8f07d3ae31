#pragma once
// What the report says about the socket layer: the Linux counterparts of the
// Windows Sockets description, status, version and limits.
#include <string>

namespace corvane {

struct SocketLayerInfo final {
    std::string description;      // kernel and C library
    std::string status;
    unsigned versionMajor = 1;    // the socket interface the program speaks
    unsigned versionMinor = 1;
    unsigned highestMajor = 1;    // and the highest it offers
    unsigned highestMinor = 1;
    unsigned maxSockets = 0;      // open-file limit: every socket is a descriptor
    unsigned maxDatagram = 0;     // largest UDP payload over IPv4
};

constexpr unsigned kMaxUdpDatagram = 65507;   // 65535 - IP header 20 - UDP header 8

SocketLayerInfo QuerySocketLayer();

// "Linux <release> (<machine>), GNU C Library <version>"; exposed for the
// start-up check that looks for known socket-layer names.
std::string SocketLayerDescription();

} // namespace corvane
