// The whole report built from fixture files and fake system calls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>
#include "about/ClientInfo.h"
#include "about/TextFile.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Contains;
using ::testing::Not;
using ::testing::StartsWith;

class ClientInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("corvane-clientinfo-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
        m_sources.socketLayer = [] {
            SocketLayerInfo s;
            s.description = "Linux 6.1.0 (x86_64), GNU C Library 2.36";
            s.status = "Running";
            s.maxSockets = 1024;
            s.maxDatagram = 65507;
            s.versionMajor = 2;
            s.versionMinor = 37;
            s.highestMajor = 2;
            s.highestMinor = 36;
            return s;
        };
        m_sources.hostName = [] { return std::string("ws1"); };
        m_sources.interfaces = [] {
            return std::vector<InterfaceEntry>{{"lo", true, "255.0.0.0", "127.0.0.1"},
                                               {"eth0", false, "255.255.255.0", "10.0.0.7"}};
        };
        m_sources.mtu = [](const std::string& name) -> std::optional<int> {
            return name == "eth0" ? std::optional<int>(1500) : std::nullopt;
        };
        m_sources.diskSpace = [this](const std::string& mountPoint) { return m_disks[mountPoint]; };
        m_sources.numberFormat = [] { return NumberFormat{",", "\3"}; };
        m_sources.resolvConfPath = Write("resolv.conf", "search lan.example\nnameserver 10.0.0.53\n"
                                                         "nameserver 10.0.1.53\n");
        m_sources.routePath = Write("route", kRoutes);
        m_sources.meminfoPath = Write("meminfo", "MemTotal: 16000000 kB\nMemAvailable: 1234567 kB\n");
        m_sources.mountsPath = Write("mounts", "/dev/vda / ext4 rw 0 0\nproc /proc proc rw 0 0\n");
        m_disks["/"] = {DiskSpace::State::Free, 52428800};
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Write(const std::string& name, const std::string& text)
    {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    static constexpr const char* kRoutes =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "eth0\t00000000\t0100000A\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";

    fs::path m_dir;
    ClientInfoSources m_sources;
    std::map<std::string, DiskSpace> m_disks;
};

TEST_F(ClientInfoTest, FullReportInOrder)
{
    EXPECT_THAT(BuildClientInfo(m_sources),
                ElementsAre("Socket Layer:\tLinux 6.1.0 (x86_64), GNU C Library 2.36\r\n",
                            "Socket Status:\tRunning\r\n",
                            "C Library Version:\t2.37 / 2.36\r\n",
                            "Socket Limits:\t1024 (UDP:65507)\r\n",
                            "Local Hostname:\tws1\r\n",
                            "Local IP Address:\t10.0.0.7\r\n",
                            "Domain:\tlan.example\r\n",
                            "Name Server(s):\t10.0.0.53 10.0.1.53\r\n",
                            "Default Gateway:\t10.0.0.1\r\n",
                            "Netmask:\t255.255.255.0\r\n",
                            "MTU:\t1500\r\n",
                            "Free memory:\t1,234,567 KB\r\n",
                            "Disk space on /:\t52,428,800 KB Free\r\n"));
}

TEST_F(ClientInfoTest, AddressAndMaskComeFromTheInterfaceTheReportDescribes)
{
    struct Case {
        const char* what;
        std::vector<InterfaceEntry> interfaces;
        const char* routeInterface;   // the default route's device; empty: none
        const char* address;          // nullptr: no address line
        const char* netmask;
    } cases[] = {
        {"the default route's interface, not the first",
         {{"lo", true, "255.0.0.0", "127.0.0.1"}, {"eth1", false, "255.255.0.0", "172.16.0.9"},
          {"eth0", false, "255.255.255.192", "198.51.100.56"}},
         "eth0", "198.51.100.56", "255.255.255.192"},
        {"no default route: the first that is up and not loopback",
         {{"lo", true, "255.0.0.0", "127.0.0.1"}, {"eth1", false, "255.255.0.0", "172.16.0.9", false},
          {"eth2", false, "255.255.255.0", "203.0.113.4"}},
         "", "203.0.113.4", "255.255.255.0"},
        {"loopback only when there is nothing else",
         {{"lo", true, "255.0.0.0", "127.0.0.1"}, {"eth1", false, "255.255.0.0", "172.16.0.9", false}},
         "", "127.0.0.1", "255.0.0.0"},
        {"no interface at all", {}, "", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        m_sources.interfaces = [&] { return c.interfaces; };
        m_sources.routePath =
            Write("route", std::string("Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n") +
                               (*c.routeInterface ? std::string(c.routeInterface) +
                                                        "\t00000000\t0100000A\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
                                                  : std::string()));
        const auto lines = BuildClientInfo(m_sources);
        if (c.address) {
            EXPECT_THAT(lines, Contains(std::string("Local IP Address:\t") + c.address + "\r\n")) << c.what;
            EXPECT_THAT(lines, Contains(std::string("Netmask:\t") + c.netmask + "\r\n")) << c.what;
        } else {
            EXPECT_THAT(lines, Not(Contains(StartsWith("Local IP Address")))) << c.what;
            EXPECT_THAT(lines, Not(Contains(StartsWith("Netmask")))) << c.what;
        }
    }
}

TEST_F(ClientInfoTest, UnknownHostNameLeavesOnlyItsOwnLineOut)
{
    m_sources.hostName = [] { return std::string(); };
    const auto lines = BuildClientInfo(m_sources);
    EXPECT_THAT(lines, Not(Contains(StartsWith("Local Hostname"))));
    EXPECT_THAT(lines, Contains("Local IP Address:\t10.0.0.7\r\n"));
}

TEST_F(ClientInfoTest, WithoutDefaultRouteTheFirstOtherInterfaceIsDescribed)
{
    m_sources.routePath = Write("route", "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n"
                                         "eth0\t0000000A\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n");
    m_sources.interfaces = [] {
        return std::vector<InterfaceEntry>{{"lo", true, "255.0.0.0", "127.0.0.1"},
                                           {"eth0", false, "255.255.0.0", "10.0.0.7"}};
    };
    const auto lines = BuildClientInfo(m_sources);
    EXPECT_THAT(lines, Not(Contains(StartsWith("Default Gateway"))));
    EXPECT_THAT(lines, Contains("Netmask:\t255.255.0.0\r\n"));
    EXPECT_THAT(lines, Contains("MTU:\t1500\r\n"));
}

TEST_F(ClientInfoTest, MissingFilesLeaveTheirLinesOut)
{
    m_sources.resolvConfPath = (m_dir / "absent").string();
    m_sources.routePath = (m_dir / "absent").string();
    m_sources.meminfoPath = (m_dir / "absent").string();
    m_sources.mountsPath = (m_dir / "absent").string();
    m_sources.interfaces = [] { return std::vector<InterfaceEntry>{}; };
    const auto lines = BuildClientInfo(m_sources);
    ASSERT_EQ(lines.size(), 5u) << "socket layer and host name lines only";
    EXPECT_EQ(lines.back(), "Local Hostname:\tws1\r\n");
}

TEST_F(ClientInfoTest, DiskLines)
{
    m_sources.mountsPath = Write("mounts",
                                 "/dev/vda / ext4 rw 0 0\n"
                                 "/dev/vda /srv/bind ext4 rw 0 0\n"           // same device: listed once
                                 "/dev/vdb /etc/hostname ext4 rw 0 0\n"       // a file, not a disk
                                 "/dev/vdb /data ext4 rw 0 0\n"
                                 "/dev/vdc /media/old\\011disk xfs rw 0 0\n"  // tab in the name
                                 "tmpfs /run tmpfs rw 0 0\n");
    m_disks["/"] = {DiskSpace::State::Free, 1000};
    m_disks["/srv/bind"] = {DiskSpace::State::Free, 1000};
    m_disks["/etc/hostname"] = {DiskSpace::State::Skip, 0};
    m_disks["/data"] = {DiskSpace::State::Free, 0};
    m_disks["/media/old\tdisk"] = {DiskSpace::State::Unavailable, 0};
    std::vector<std::string> disks;
    for (const std::string& line : BuildClientInfo(m_sources))
        if (line.starts_with("Disk space"))
            disks.push_back(line);
    EXPECT_THAT(disks, ElementsAre("Disk space on /:\t1,000 KB Free\r\n", "Disk space on /data:\t0 KB Free\r\n",
                                   "Disk space on /media/old?disk:\tUnavailable\r\n"));
}

TEST_F(ClientInfoTest, MountPointWithPercentSignIsNotAFormat)
{
    m_sources.mountsPath = Write("mounts", "/dev/vdd /mnt/%s%n ext4 rw 0 0\n");
    m_disks["/mnt/%s%n"] = {DiskSpace::State::Free, 5};
    EXPECT_THAT(BuildClientInfo(m_sources), Contains("Disk space on /mnt/%s%n:\t5 KB Free\r\n"));
}

TEST_F(ClientInfoTest, RealSystemReportHasTheSocketLines)
{
    ClientInfoSources real;
    const auto lines = BuildClientInfo(real);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_THAT(lines[0], HasSubstr("GNU C Library"));
    EXPECT_THAT(lines[1], StartsWith("Socket Status:\tRunning"));
    EXPECT_THAT(lines[3], StartsWith("Socket Limits:\t"));
    EXPECT_THAT(lines[3], HasSubstr("(UDP:65507)"));
    for (const std::string& line : lines)
        EXPECT_TRUE(line.ends_with("\r\n")) << line;
}

TEST(TextFile, ReadsWithinTheLimit)
{
    EXPECT_FALSE(ReadTextFile("/nonexistent/corvane"));
    const std::optional<std::string> head = ReadTextFile("/proc/self/status", 10);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->size(), 10u);
    const std::optional<std::string> whole = ReadTextFile("/proc/self/status");
    ASSERT_TRUE(whole);
    EXPECT_THAT(*whole, HasSubstr("Name:"));
}

} // namespace
} // namespace corvane
