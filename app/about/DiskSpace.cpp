#include "DiskSpace.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace corvane {

DiskSpace QueryDiskSpace(const std::string& mountPoint)
{
    struct stat info {};
    if (stat(mountPoint.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
        return {DiskSpace::State::Skip, 0};
    struct statvfs fs {};
    if (statvfs(mountPoint.c_str(), &fs) != 0)
        return {DiskSpace::State::Unavailable, 0};
    const unsigned __int128 bytes = static_cast<unsigned __int128>(fs.f_bavail) * fs.f_frsize;
    const unsigned __int128 kb = bytes / 1024;
    return {DiskSpace::State::Free, kb > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(kb)};
}

} // namespace corvane
