#pragma once
// Where the WinNet peer runs (tests/peers/winnet): the client namespace the
// tests run in, and what its browse list holds.
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace corvane::test {

// True inside the peer's client namespace (tests/peers/winnet/in-namespace).
inline bool InWinNetNamespace() { return std::getenv("CORVANE_WINNET_NETNS") != nullptr; }

constexpr const char* kWorkgroup = "CVGROUP";
constexpr const char* kServerName = "SMBSRV";
constexpr const char* kServerAddr = "203.0.113.66";
// The browse list's second server: nothing listens there unless a Stop case
// runs a server that never answers.
constexpr const char* kStallerName = "STALLER";
constexpr const char* kStallerAddr = "203.0.113.67";

// Cases that walk past STALLER take the lock shared, the Stop case that
// makes it stall takes it alone (ctest runs the cases side by side).
class StallerLock final {
public:
    explicit StallerLock(bool exclusive)
    {
        const char* dir = std::getenv("CORVANE_PEERS_DIR");
        const std::string path = std::string(dir ? dir : "/tmp") + "/winnet-staller.lock";
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            ::flock(m_fd, exclusive ? LOCK_EX : LOCK_SH);
    }
    ~StallerLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    StallerLock(const StallerLock&) = delete;
    StallerLock& operator=(const StallerLock&) = delete;

private:
    int m_fd = -1;
};

} // namespace corvane::test
