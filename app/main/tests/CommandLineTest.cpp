// Runs the real program the way people and later acceptance checks do.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include "ProgramRun.h"
#include "ToolCatalog.h"
#include <csignal>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

using corvane::test::ProgramRun;
using corvane::test::RunCorvane;

std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits up to `seconds` for the program to end; kills it (false) when it does not.
bool WaitExited(pid_t pid, int seconds, int& status)
{
    for (int i = 0; i < seconds * 10; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return true;
        ::usleep(100 * 1000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return false;
}

TEST(CommandLine, AboutPrintsTheClientInformation)
{
    const ProgramRun r = RunCorvane({"--page", "about", "--print"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Socket Layer:\t"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Free memory:\t"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
}

TEST(CommandLine, UsageErrorsExitWithTwo)
{
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--page", "NoSuchTool", "--print"}, "NoSuchTool"},
        {{"--page", "Ping", "--field", "No Such Label=1", "--print", "127.0.0.1"}, "No Such Label"},
        {{"--page", "Ping", "--field", "missing-equals", "--print"}, "LABEL=VALUE"},
        {{"--bogus"}, "--bogus"},
    };
    for (const Case& c : cases) {
        const ProgramRun r = RunCorvane(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.message << ": " << r.err;
    }
}

// A network namespace of the test's own, removed again at the end.
class TestNamespace final {
public:
    explicit TestNamespace(const std::string& name) : m_name(name)
    {
        m_ok = ::geteuid() == 0 && Ip({"netns", "add", m_name}) && Ip({"-n", m_name, "link", "set", "lo", "up"});
    }
    ~TestNamespace()
    {
        if (m_ok)
            Ip({"netns", "del", m_name});
    }
    bool Ok() const { return m_ok; }
    const std::string& Name() const { return m_name; }
    bool Ip(const std::vector<std::string>& args) const
    {
        std::string command = "ip";
        for (const std::string& a : args)
            command += " " + a;
        return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
    }

private:
    std::string m_name;
    bool m_ok = false;
};

// The report describes the interface of the default route, not loopback and
// not what the host name resolves to; loopback only when nothing else is up.
TEST(CommandLine, AboutDescribesTheInterfaceOfTheDefaultRoute)
{
    const std::string name = "cvux-about-" + std::to_string(::getpid());
    TestNamespace ns(name);
    if (!ns.Ok())
        GTEST_SKIP() << "needs root and ip netns";
    const std::vector<std::string> prefix = {"ip", "netns", "exec", name};
    const ProgramRun alone = RunCorvane({"--page", "About", "--print"}, prefix, 20);
    EXPECT_EQ(alone.status, 0) << alone.err;
    EXPECT_NE(alone.out.find("Local IP Address:\t127.0.0.1\n"), std::string::npos) << alone.out;
    EXPECT_NE(alone.out.find("Netmask:\t255.0.0.0\n"), std::string::npos) << alone.out;
    EXPECT_EQ(alone.out.find("Default Gateway"), std::string::npos) << alone.out;

    // Two links, the second one carrying the default route.
    ASSERT_TRUE(ns.Ip({"-n", name, "link", "add", "cvuxa0", "type", "veth", "peer", "name", "cvuxa1"}));
    ASSERT_TRUE(ns.Ip({"-n", name, "link", "add", "cvuxb0", "type", "veth", "peer", "name", "cvuxb1"}));
    for (const char* link : {"cvuxa0", "cvuxa1", "cvuxb0", "cvuxb1"})
        ASSERT_TRUE(ns.Ip({"-n", name, "link", "set", link, "up"}));
    ASSERT_TRUE(ns.Ip({"-n", name, "addr", "add", "203.0.113.9/24", "dev", "cvuxa0"}));
    ASSERT_TRUE(ns.Ip({"-n", name, "addr", "add", "198.51.100.56/26", "dev", "cvuxb0"}));
    ASSERT_TRUE(ns.Ip({"-n", name, "route", "add", "default", "via", "198.51.100.1", "dev", "cvuxb0"}));
    const ProgramRun routed = RunCorvane({"--page", "About", "--print"}, prefix, 20);
    EXPECT_EQ(routed.status, 0) << routed.err;
    EXPECT_NE(routed.out.find("Local IP Address:\t198.51.100.56\n"), std::string::npos) << routed.out;
    EXPECT_NE(routed.out.find("Default Gateway:\t198.51.100.1\nNetmask:\t255.255.255.192\n"), std::string::npos)
        << routed.out;
}

TEST(CommandLine, NoHostMeansNoJob)
{
    const ProgramRun r = RunCorvane({"--page", "Ping", "--print"});
    EXPECT_EQ(r.status, 1) << r.err;
}

// Ctrl+C asks the running job to stop; the program ends once it has.
TEST(CommandLine, InterruptStopsTheJob)
{
    const char* bin = std::getenv("CORVANE_BIN_DIR");
    const std::string program = std::string(bin ? bin : ".") + "/corvane";
    const auto out = std::filesystem::temp_directory_path() / ("corvane-int-" + std::to_string(::getpid()));
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::freopen(out.c_str(), "w", stdout);
        ::setenv("XDG_CONFIG_HOME", (out.string() + ".config").c_str(), 1);
        ::execl(program.c_str(), program.c_str(), "--page", "Ping", "--field", "Count=20", "--field",
                "Delay (sec)=5", "--print", "127.0.0.1", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::sleep(2);
    ::kill(pid, SIGINT);
    int status = 0;
    if (!WaitExited(pid, 20, status))
        FAIL() << "the program did not end after Ctrl+C";
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string text = ReadFile(out);
    std::filesystem::remove(out);
    std::filesystem::remove_all(out.string() + ".config");
    EXPECT_NE(text.find("127.0.0.1"), std::string::npos) << text;
}

// The command line runs models alone: while a job runs, no GUI library is mapped.
TEST(CommandLine, PrintModeMapsNoGuiLibrary)
{
    const char* bin = std::getenv("CORVANE_BIN_DIR");
    const std::string program = std::string(bin ? bin : ".") + "/corvane";
    const auto home = std::filesystem::temp_directory_path() / ("corvane-maps-" + std::to_string(::getpid()));
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        ::execl(program.c_str(), program.c_str(), "--page", "Ping", "--field", "Count=3", "--field", "Delay=1",
                "--print", "127.0.0.1", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::usleep(800 * 1000);   // inside the job: between the first and the last echo
    const std::string maps = ReadFile("/proc/" + std::to_string(pid) + "/maps");
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::filesystem::remove_all(home);
    ASSERT_NE(maps.find("corvane"), std::string::npos) << "read the maps of the running program";
    for (const char* lib : {"libQt6Gui", "libQt6Widgets", "libGL", "libX11", "libxcb"})
        EXPECT_EQ(maps.find(lib), std::string::npos) << lib;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A reader of standard output that stalls holds up neither Ctrl+C nor the end
// of the program.
TEST(CommandLine, InterruptWorksWhileTheReaderStalls)
{
    const char* bin = std::getenv("CORVANE_BIN_DIR");
    const std::string program = std::string(bin ? bin : ".") + "/corvane";
    const auto home = std::filesystem::temp_directory_path() / ("corvane-stall-" + std::to_string(::getpid()));
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    ::fcntl(pipeFds[1], F_SETPIPE_SZ, 4096);   // full after a few dozen lines
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        ::execl(program.c_str(), program.c_str(), "--page", "Ping", "--field", "Count=1000", "--field", "Delay=0",
                "--print", "127.0.0.1", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    ::sleep(6);   // about 60 lines: the pipe is full and nobody reads it
    ::kill(pid, SIGINT);
    int status = 0;
    const bool done = WaitExited(pid, 15, status);
    ::close(pipeFds[0]);
    std::filesystem::remove_all(home);
    ASSERT_TRUE(done) << "Ctrl+C was lost behind the stalled reader";
    EXPECT_TRUE(WIFEXITED(status)) << status;
}

TEST(CommandLine, HostFieldIsFoundByItsLabel)
{
    ProgramRun r = RunCorvane({"--page", "Ping", "--field", "host name or ip address=", "--print"});
    EXPECT_EQ(r.status, 1) << r.err;
    r = RunCorvane({"--page", "Ping", "--field", "Host Name or IP Address=127.0.0.1", "--field", "Count=1", "--print"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("1 packets sent; 1 packets received"), std::string::npos) << r.out;
}

} // namespace
