#pragma once
// One query of a time server for the Time monitor: resolve the name, then
// the TCP service probe on port 37. Blocking, for a worker thread; the
// caller's stop flag ends every wait within a second.
#include <cstdint>
#include <string>
#include "ServiceProbe.h"

namespace corvane {

constexpr int32_t kTimeNotResolved = 999;

struct TimeQueryResult {
    int32_t status = 0;      // 0, kTimeNotResolved or the probe's error code
    int32_t timeValue = 0;   // the server's clock, seconds since 1970 UTC, when status is 0
};

// `script` is the probe's (the Time monitor's: port 37, 5000 ms, greeting "?").
TimeQueryResult QueryTimeServer(const std::string& name, const StopFlagPtr& stop, const ProbeScript& script = {});

} // namespace corvane
