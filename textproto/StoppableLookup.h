#pragma once
// Host look-ups that a Stop can interrupt. The platform resolver cannot be
// cancelled, so the look-up runs on a thread of its own while the job waits
// for it with a look at its stop every 100 ms; a look-up left behind by a
// Stop finishes by itself and its answer is dropped.
#include <netinet/in.h>
#include <string>
#include <string_view>
#include "JobStop.h"

namespace corvane {

enum class LookupOutcome { Found, Failed, Stopped };

// ResolveHost (a dotted address is taken as it is, at once). On Failed the
// calling thread's last socket error is the look-up's (11001 no such host,
// 11004 no address).
LookupOutcome ResolveUnlessStopped(std::string_view host, sockaddr_in& addr, const JobStop& stop);

// Reverse look-up of `addr`: Found when a host entry with a name comes back.
LookupOutcome ReverseUnlessStopped(in_addr addr, std::string& name, const JobStop& stop);

} // namespace corvane
