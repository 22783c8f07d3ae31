#pragma once
// The services a scan checks on a live address, in the order they run.
#include <netinet/in.h>
#include <string>
#include "platform/Worker.h"

namespace corvane {

// Runs the checks `flags` asks for, in the table's order, while nothing stops
// the scan; each one found appends its label (" HTTP") to `line`. True when
// at least one was found.
bool CheckServices(in_addr address, unsigned flags, int udpMs, int tcpMs, const RunStatePtr& stop,
                   std::string& line);

} // namespace corvane
