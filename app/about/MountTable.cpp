#include "MountTable.h"

#include <algorithm>
#include <iterator>
#include "TextLines.h"

namespace corvane {
namespace {

constexpr std::string_view kNotLocalDisk[] = {
    // kernel and memory views
    "autofs", "binder", "binfmt_misc", "bpf", "configfs", "debugfs", "devpts",
    "devtmpfs", "efivarfs", "fusectl", "hugetlbfs", "mqueue", "nfsd", "nsfs", "pipefs", "proc",
    "pstore", "ramfs", "rootfs", "rpc_pipefs", "securityfs", "selinuxfs", "sockfs", "sysfs", "tmpfs",
    "tracefs",
    // network file systems
    "9p", "afs", "ceph", "cifs", "glusterfs", "lustre", "nfs", "nfs4", "smb3", "smbfs", "vboxsf",
    // removable media and read-only images
    "iso9660", "udf", "squashfs", "erofs",
    // user-space file systems without a block device
    "fuse",
};

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// The kernel writes blank, tab, newline and backslash in a field as \ooo.
std::string DecodeField(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) &&
            IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
            const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            out += static_cast<char>(value & 0xff);
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

bool IsNotLocalType(std::string_view type)
{
    if (type.starts_with("fuse.") || type.starts_with("cgroup"))
        return true;
    return std::find(std::begin(kNotLocalDisk), std::end(kNotLocalDisk), type) != std::end(kNotLocalDisk);
}

} // namespace

std::vector<MountEntry> ParseMounts(std::string_view text)
{
    std::vector<MountEntry> mounts;
    for (std::string_view line : SplitLines(text)) {
        const std::vector<std::string_view> f = SplitWords(line);
        if (f.size() < 3)
            continue;
        MountEntry entry{DecodeField(f[0]), DecodeField(f[1]), std::string(f[2])};
        // A NUL cannot be part of a path: the line is damaged.
        if (entry.mountPoint.empty() || entry.mountPoint.find('\0') != std::string::npos)
            continue;
        mounts.push_back(std::move(entry));
    }
    return mounts;
}

bool IsLocalDisk(const MountEntry& entry)
{
    if (entry.type == "overlay")
        return entry.mountPoint == "/";
    return !IsNotLocalType(entry.type);
}

std::vector<MountEntry> LocalDiskMounts(std::string_view text)
{
    std::vector<MountEntry> mounts = ParseMounts(text);
    std::erase_if(mounts, [](const MountEntry& e) { return !IsLocalDisk(e); });
    return mounts;
}

} // namespace corvane
