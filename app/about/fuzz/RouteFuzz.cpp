// Any bytes as /proc/net/route.
#include <cstdint>
#include <cstdlib>
#include <net/if.h>
#include <string_view>
#include "about/RouteTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto route = corvane::ParseDefaultRoute(std::string_view(reinterpret_cast<const char*>(data), size));
    if (route && (route->interface.empty() || route->interface.size() >= IFNAMSIZ))
        std::abort();
    return 0;
}
