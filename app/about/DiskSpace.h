#pragma once
// Free space of a mounted file system.
#include <cstdint>
#include <string>

namespace corvane {

struct DiskSpace final {
    enum class State { Skip, Unavailable, Free };
    State state = State::Unavailable;
    uint64_t freeKb = 0;
};

// Space the user may still write, as statvfs reports it (blocks reserved for
// root are not free to the user). A mount point that is a file, as container
// runtimes bind-mount /etc/hosts and friends, is not a disk: Skip.
DiskSpace QueryDiskSpace(const std::string& mountPoint);

} // namespace corvane
