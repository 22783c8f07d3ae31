#include "SocketLayerInfo.h"

#include <climits>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>
#include <gnu/libc-version.h>
#include <sys/resource.h>
#include <sys/utsname.h>

namespace corvane {
namespace {

unsigned OpenFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > UINT_MAX)
        return UINT_MAX;
    return static_cast<unsigned>(limit.rlim_cur);
}

// Whether the system gives this program a socket at all (nothing is sent).
bool SocketOpens()
{
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    close(s);
    return true;
}

} // namespace

std::string SocketLayerDescription()
{
    std::string text;
    utsname name{};
    if (uname(&name) == 0)
        text = std::string(name.sysname) + " " + name.release + " (" + name.machine + "), ";
    text += "GNU C Library ";
    text += gnu_get_libc_version();
    return text;
}

SocketLayerInfo QuerySocketLayer()
{
    SocketLayerInfo info;
    info.description = SocketLayerDescription();
    info.status = SocketOpens() ? "Running" : "Not available";
    std::sscanf(gnu_get_libc_version(), "%u.%u", &info.versionMajor, &info.versionMinor);
    info.highestMajor = __GLIBC__;
    info.highestMinor = __GLIBC_MINOR__;
    info.maxSockets = OpenFileLimit();
    info.maxDatagram = kMaxUdpDatagram;
    return info;
}

} // namespace corvane
