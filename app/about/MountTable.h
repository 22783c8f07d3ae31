#pragma once
// The mounted file systems (/proc/mounts) that count as the computer's own
// disks, in mount order.
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct MountEntry final {
    std::string source;       // device or pool the space belongs to
    std::string mountPoint;   // octal escapes (\040 ...) decoded
    std::string type;
};

std::vector<MountEntry> ParseMounts(std::string_view text);

// False for kernel views (proc, sysfs, tmpfs, cgroup...), network file
// systems, optical media, read-only images and user-space (FUSE) file systems
// other than block-device ones. An overlay counts only as the root file system,
// which is what a container runs on; elsewhere it is some container's internals.
bool IsLocalDisk(const MountEntry& entry);

// ParseMounts filtered by IsLocalDisk.
std::vector<MountEntry> LocalDiskMounts(std::string_view text);

} // namespace corvane
