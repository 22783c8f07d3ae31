#pragma once
// Name lookups for echo jobs that Stop can cut short.
#include <netinet/in.h>
#include <string>
#include "HostResolve.h"
#include "platform/Worker.h"

namespace corvane {

// LookupIPv4, but false (outcome untouched) when a stop came before the answer.
bool LookupIPv4UnlessStopped(const std::string& host, in_addr& out, LookupOutcome& outcome,
                             const RunStatePtr& state);
// ReverseName, but empty when a stop came first.
std::string ReverseNameUnlessStopped(in_addr address, const RunStatePtr& state);

} // namespace corvane
