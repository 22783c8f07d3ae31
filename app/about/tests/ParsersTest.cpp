// The readers of the system's configuration text: each fed the shapes a real
// system writes and the damaged ones it should survive.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include "about/MemInfo.h"
#include "about/MountTable.h"
#include "about/NetInterfaces.h"
#include "about/ResolvConf.h"
#include "about/RouteTable.h"

namespace corvane {
namespace {

struct ResolvCase {
    const char* name;
    std::string text;
    std::string domain;
    std::string servers;
};

TEST(ResolvConf, DomainSearchAndNameServers)
{
    const ResolvCase cases[] = {
        {"empty", "", "", ""},
        {"domain", "domain corp.example\n", "corp.example", ""},
        {"search gives its first name", "search a.example b.example\n", "a.example", ""},
        {"domain wins over search, either order", "domain d.example\nsearch s.example\n", "d.example", ""},
        {"domain after search", "search s.example\ndomain d.example\n", "d.example", ""},
        {"later domain line overrides", "domain one.example\ndomain two.example\n", "two.example", ""},
        {"servers joined by blanks", "nameserver 10.0.0.1\nnameserver 10.0.0.2\nnameserver ::1\n", "",
         "10.0.0.1 10.0.0.2 ::1"},
        {"comments and keyword without value", "# domain x.example\n; nameserver 1.1.1.1\nnameserver\ndomain\n",
         "", ""},
        {"value that is a comment", "domain #nothing\n", "", ""},
        {"CR LF, tabs and trailing comment", "domain\tc.example  # ours\r\nnameserver\t10.1.1.1\r\n", "c.example",
         "10.1.1.1"},
        {"keyword must start the word", "xdomain a.example\nnameservers 10.0.0.9\n", "", ""},
        {"no final line feed", "nameserver 10.0.0.3", "", "10.0.0.3"},
    };
    for (const ResolvCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ResolverConfig config = ParseResolvConf(c.text);
        EXPECT_EQ(config.domain, c.domain);
        EXPECT_EQ(config.nameServers, c.servers);
    }
}

TEST(ResolvConf, LongServerListKeepsWholeEntriesWithinTheLimit)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "nameserver 2001:db8:aaaa:bbbb:cccc:dddd:eeee:" + std::to_string(1000 + i) + "\n";
    const ResolverConfig config = ParseResolvConf(text);
    EXPECT_LE(config.nameServers.size(), kConfigValueLimit);
    EXPECT_GT(config.nameServers.size(), kConfigValueLimit - 40) << "fills the limit";
    std::istringstream words(config.nameServers);
    for (std::string word; words >> word;)
        EXPECT_EQ(word.size(), 38u) << "no entry cut short: " << word;
}

const char* const kRouteHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT            \n";

TEST(RouteTable, DefaultRoute)
{
    struct Case {
        const char* name;
        std::string rows;
        bool found;
        std::string iface;
        std::string gateway;
    };
    const Case cases[] = {
        {"gateway in host order",
         "eth0\t00000000\t017100CB\t0003\t0\t0\t0\t00000000\t0\t0\t0     \n"
         "eth0\t007100CB\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0     \n",
         true, "eth0", "203.0.113.1"},
        {"no default route", "eth0\t007100CB\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", false, "", ""},
        {"lowest metric wins",
         "wlan0\t00000000\t0164A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
         "eth1\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n",
         true, "eth1", "192.168.1.1"},
        {"route that is down is ignored", "eth0\t00000000\t0101A8C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", false,
         "", ""},
        {"point-to-point default has no gateway", "ppp0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n",
         true, "ppp0", ""},
        {"host route to 0.0.0.0/32 is not a default",
         "eth0\t00000000\t0101A8C0\t0003\t0\t0\t0\tFFFFFFFF\t0\t0\t0\n", false, "", ""},
        {"damaged rows skipped",
         "eth0\t00000000\t0101A8C0\n"
         "eth0\t0000000G\t0101A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
         "eth0\t00000000\t1FFFFFFFF\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
         "averyveryverylongname0\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n",
         false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<DefaultRoute> route = ParseDefaultRoute(kRouteHeader + c.rows);
        ASSERT_EQ(route.has_value(), c.found);
        if (!route)
            continue;
        EXPECT_EQ(route->interface, c.iface);
        EXPECT_EQ(route->gateway, c.gateway);
    }
}

TEST(MemInfo, AvailableMemory)
{
    struct Case {
        const char* name;
        std::string text;
        std::optional<uint64_t> kb;
    };
    const Case cases[] = {
        {"MemAvailable", "MemTotal:       32000000 kB\nMemFree:         1000 kB\nMemAvailable:   1234567 kB\n",
         1234567},
        {"old kernel: MemFree", "MemTotal:       32000000 kB\nMemFree:         4096 kB\n", 4096},
        {"neither", "MemTotal:       32000000 kB\n", std::nullopt},
        {"unit must be kB", "MemAvailable:   1234567\nHugePages_Free:  5\n", std::nullopt},
        {"overflow rejected", "MemAvailable: 99999999999999999999999 kB\n", std::nullopt},
        {"not a number", "MemAvailable: 12x4 kB\nMemFree: 7 kB\n", 7},
        {"prefix of a key is not the key", "MemAvailableX: 5 kB\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseAvailableMemoryKb(c.text), c.kb);
    }
}

std::vector<std::string> MountPoints(const std::vector<MountEntry>& mounts)
{
    std::vector<std::string> points;
    for (const MountEntry& m : mounts)
        points.push_back(m.mountPoint);
    return points;
}

TEST(MountTable, KeepsOnlyLocalDisks)
{
    const std::string text =
        "proc /proc proc rw,relatime 0 0\n"
        "sysfs /sys sysfs rw 0 0\n"
        "devtmpfs /dev devtmpfs rw 0 0\n"
        "tmpfs /dev/shm tmpfs rw 0 0\n"
        "/dev/vda / ext4 rw,relatime 0 0\n"
        "cgroup /sys/fs/cgroup/cpu cgroup rw,cpu 0 0\n"
        "cgroup2 /sys/fs/cgroup/unified cgroup2 rw 0 0\n"
        "/dev/sda2 /home btrfs rw 0 0\n"
        "/dev/sdb1 /media/usb\\040stick vfat rw 0 0\n"
        "/dev/sdc1 /mnt/win fuseblk rw 0 0\n"
        "server:/export /srv/nfs nfs4 rw 0 0\n"
        "sshfs#me@host: /mnt/ssh fuse.sshfs rw 0 0\n"
        "/dev/loop3 /snap/core/1 squashfs ro 0 0\n"
        "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"
        "overlay /var/lib/docker/overlay2/abc/merged overlay rw 0 0\n"
        "tank/data /tank/data zfs rw 0 0\n";
    EXPECT_EQ(MountPoints(LocalDiskMounts(text)),
              (std::vector<std::string>{"/", "/home", "/media/usb stick", "/mnt/win", "/tank/data"}));
}

TEST(MountTable, ContainerRootOverlayCounts)
{
    const auto mounts = LocalDiskMounts("overlay / overlay rw,lowerdir=/a:/b 0 0\n"
                                        "/dev/sda1 /etc/hosts ext4 rw 0 0\n");
    EXPECT_EQ(MountPoints(mounts), (std::vector<std::string>{"/", "/etc/hosts"}));
}

TEST(MountTable, EscapesAndDamagedLines)
{
    const auto mounts = ParseMounts("/dev/a /a\\011b\\134c\\012 ext4 rw 0 0\n"
                                    "/dev/b /bad\\000path ext4 rw 0 0\n"
                                    "/dev/c /short\n"
                                    "/dev/d /trailing\\04 ext4 rw 0 0\n"
                                    "/dev/e /nine\\9999 ext4 rw 0 0\n");
    EXPECT_EQ(MountPoints(mounts), (std::vector<std::string>{"/a\tb\\c\n", "/trailing\\04", "/nine\\9999"}));
}

TEST(NetInterfaces, ReportInterfaceChoice)
{
    const std::vector<InterfaceEntry> list = {
        {"lo", true, "255.0.0.0"},
        {"docker0", false, "255.255.0.0"},
        {"eth0", false, "255.255.255.0"},
    };
    EXPECT_EQ(ChooseReportInterface(list, "eth0")->name, "eth0");
    EXPECT_EQ(ChooseReportInterface(list, "")->name, "docker0") << "no default route: first non-loopback";
    EXPECT_EQ(ChooseReportInterface(list, "wg0")->name, "docker0") << "route device without IPv4 address";
    EXPECT_EQ(ChooseReportInterface({{"lo", true, "255.0.0.0"}}, "")->name, "lo") << "loopback when nothing else";
    EXPECT_EQ(ChooseReportInterface({{"lo", true, "255.0.0.0"}, {"eth1", false, "255.0.0.0", "10.1.1.1", false}}, "")
                  ->name,
              "lo")
        << "an interface that is down is not described";
    EXPECT_EQ(ChooseReportInterface({}, ""), nullptr);
}

} // namespace
} // namespace corvane
