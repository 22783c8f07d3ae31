#include "SocketLayerInfo.h"

#include <climits>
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
    info.status = "Running";
    info.maxSockets = OpenFileLimit();
    info.maxDatagram = kMaxUdpDatagram;
    return info;
}

} // namespace corvane
