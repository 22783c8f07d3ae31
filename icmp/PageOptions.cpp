#include "PageOptions.h"

#include <algorithm>

namespace corvane {

void ClampPingOptions(PingOptions& o)
{
    if (o.count < 1)
        o.count = 32767;
    if (o.count > 1000) {
        if (o.delay < 1)
            o.delay = 1;
        if (o.size > 256)
            o.size = 256;
    }
    o.size = std::clamp(o.size, 56, 16383);
    if (o.delay < 1)
        o.delay = 0;
    o.timeout = std::max(o.timeout, 500);
}

void ClampTraceOptions(TraceOptions& o)
{
    o.timeout = std::max(o.timeout, 900);
    o.hops = std::clamp(o.hops, 5, 255);
}

} // namespace corvane
