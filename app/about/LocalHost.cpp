#include "LocalHost.h"

#include <unistd.h>
#include "platform/HostLookup.h"
#include "platform/SocketLayer.h"

namespace corvane {

std::string LocalHostName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

std::optional<std::string> ResolveFirstAddress(const std::string& host)
{
    sockaddr_in addr{};
    if (!ResolveHost(addr, host))
        return std::nullopt;
    return DottedAddress(addr.sin_addr);
}

} // namespace corvane
