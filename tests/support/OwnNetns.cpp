#include "OwnNetns.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstring>

namespace corvane::test {

OwnNetns::OwnNetns()
{
    m_original = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (m_original < 0 || unshare(CLONE_NEWNET) != 0)
        return;
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq lo{};
    std::strncpy(lo.ifr_name, "lo", IFNAMSIZ - 1);
    m_ok = s >= 0 && ioctl(s, SIOCGIFFLAGS, &lo) == 0;
    lo.ifr_flags |= IFF_UP;
    m_ok = m_ok && ioctl(s, SIOCSIFFLAGS, &lo) == 0;
    if (s >= 0)
        close(s);
}

OwnNetns::~OwnNetns()
{
    if (m_original >= 0) {
        setns(m_original, CLONE_NEWNET);
        close(m_original);
    }
}

} // namespace corvane::test
