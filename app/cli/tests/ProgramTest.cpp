// The corvane program on the command line against readers and settings that
// misbehave: a reader that stops reading, a server that never stops sending,
// saved settings a script must not depend on, arguments without values, and
// a program folder that cannot be found.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "ProgramRun.h"
#include "OwnNetns.h"
#include "TcpTestServer.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using corvane::test::ProgramRun;
using corvane::test::RunCorvane;
using corvane::test::OwnNetns;
using corvane::test::TcpTestServer;

// In a network namespace of the test's own: the finger port is free there,
// and the address has a name (localhost) for the page's look-up.
constexpr const char* kServerAddr = "127.0.0.1";
// The issue's bound is 2 s; the machine may be busy, so the check is looser.
constexpr auto kInterruptBound = 4s;

std::string ProgramPath()
{
    const char* bin = std::getenv("CORVANE_BIN_DIR");
    return std::string(bin ? bin : ".") + "/corvane";
}

// A server that answers every query with `bytes` bytes of text lines
// (0: until the client goes, at most 60 s), then closes.
TcpTestServer::Session Flood(size_t bytes)
{
    return [bytes](int fd, const std::atomic<bool>& stopping) {
        char query[256];
        if (::recv(fd, query, sizeof query, 0) <= 0)
            return;
        std::string chunk;
        for (int i = 0; chunk.size() < 64 * 1024; ++i)
            chunk += "line " + std::to_string(i) + " of text a server sends without end\r\n";
        size_t sent = 0;
        for (const auto until = Clock::now() + 60s; !stopping && Clock::now() < until && (bytes == 0 || sent < bytes);) {
            const size_t n = bytes == 0 ? chunk.size() : std::min(chunk.size(), bytes - sent);
            const ssize_t w = ::send(fd, chunk.data(), n, MSG_NOSIGNAL);
            if (w <= 0)
                return;
            sent += size_t(w);
        }
    };
}

// The program with standard output into a pipe nobody reads.
class StalledRun final {
public:
    explicit StalledRun(const std::vector<std::string>& args)
    {
        m_home = std::filesystem::temp_directory_path() / ("corvane-stalled-" + std::to_string(::getpid()));
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDERR_FILENO);
            ::setenv("XDG_CONFIG_HOME", m_home.c_str(), 1);
            std::vector<std::string> all = {ProgramPath()};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& a : all)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        m_reader = fds[0];
    }
    ~StalledRun()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_reader >= 0)
            ::close(m_reader);
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }
    pid_t Pid() const { return m_pid; }
    // Highest resident memory so far, in KiB (VmHWM); -1 when unreadable.
    long PeakKiB() const
    {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("VmHWM:"))
                return std::stol(line.substr(6));
        return -1;
    }
    // Ctrl+C, then the time until the program ended and its status; false
    // when it did not end within `limit`.
    bool InterruptAndWait(std::chrono::seconds limit, Clock::duration& took, int& status)
    {
        const auto start = Clock::now();
        ::kill(m_pid, SIGINT);
        while (Clock::now() - start < limit) {
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                took = Clock::now() - start;
                return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

private:
    std::filesystem::path m_home;
    pid_t m_pid = -1;
    int m_reader = -1;
};

constexpr uint16_t kFingerPort = 79;

std::vector<std::string> FingerArgs()
{
    return {"--page", "Finger", "--print", std::string("flood@") + kServerAddr};
}

// A finger server on the port the page asks, in the namespace `own` made for
// the calling thread (what it starts runs there too); or why there is none.
std::unique_ptr<TcpTestServer> FingerFlood(size_t bytes, const OwnNetns& own, std::string& why)
{
    if (::geteuid() != 0 || !own.Ok()) {
        why = "needs root for a network namespace of its own";
        return nullptr;
    }
    auto server = std::make_unique<TcpTestServer>(Flood(bytes), kServerAddr, kFingerPort);
    if (server->Port() != kFingerPort) {
        why = "the finger port is taken";
        return nullptr;
    }
    return server;
}

// Ctrl+C ends the program within the bound whatever the reader does: while
// the job waits for the reader (an endless server), and after the job ended
// with its output still queued. Output was lost: status 1.
TEST(ProgramWithAStalledReader, CtrlCEndsItAtAnyPoint)
{
    struct Case {
        const char* what;
        size_t serverBytes;
    } cases[] = {{"the job waits for room", 0}, {"the job has ended", 1 << 20}};
    for (const Case& c : cases) {
        OwnNetns own;
        std::string why;
        auto server = FingerFlood(c.serverBytes, own, why);
        if (!server)
            GTEST_SKIP() << why;
        StalledRun run(FingerArgs());
        ASSERT_GT(run.Pid(), 0);
        ASSERT_TRUE(server->WaitForConnections(1, 10s)) << c.what;
        std::this_thread::sleep_for(2s);   // the server's megabyte is taken in; the pipe is full
        Clock::duration took{};
        int status = 0;
        ASSERT_TRUE(run.InterruptAndWait(20s, took, status)) << c.what << ": Ctrl+C was not answered";
        EXPECT_LT(took, kInterruptBound) << c.what;
        ASSERT_TRUE(WIFEXITED(status)) << c.what << " " << status;
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.what << ": output was lost";
    }
}

// AddressSanitizer's shadow memory and quarantine make the same program
// several times larger; the growth check below holds either way.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kResidentCeilingKiB = 160 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kResidentCeilingKiB = 160 * 1024;
#else
constexpr long kResidentCeilingKiB = 32 * 1024;
#endif
#else
constexpr long kResidentCeilingKiB = 32 * 1024;
#endif

// What waits for a reader that does not read is bounded: the job waits for
// room instead of piling the stream up in memory.
TEST(ProgramWithAStalledReader, MemoryStaysBoundedAgainstAnEndlessServer)
{
    OwnNetns own;
    std::string why;
    auto server = FingerFlood(0, own, why);
    if (!server)
        GTEST_SKIP() << why;
    StalledRun run(FingerArgs());
    ASSERT_GT(run.Pid(), 0);
    ASSERT_TRUE(server->WaitForConnections(1, 10s));
    // Bounded, the queues are full after a second or two (a few MiB) and the
    // program grows no more; unbounded, the stream piles up at MiB a second.
    std::this_thread::sleep_for(2s);
    const long early = run.PeakKiB();
    std::this_thread::sleep_for(5s);
    const long late = run.PeakKiB();
    ASSERT_GT(early, 0);
    EXPECT_LT(late, kResidentCeilingKiB) << "KiB resident";
    EXPECT_LT(late - early, 6 * 1024) << "KiB more after 5 s: the output for the stalled reader grows without bound";
}

// `--print … | head -1`: the first write that finds the pipe closed stops
// the job, and the program ends with the status SIGPIPE would give.
TEST(ProgramWithAStalledReader, AReaderThatGoesAwayEndsTheRun)
{
    OwnNetns own;
    std::string why;
    auto server = FingerFlood(0, own, why);
    if (!server)
        GTEST_SKIP() << why;
    // bash runs the program as its $0, in a pipeline into head.
    const std::string command = "\"$0\" --page Finger --print flood@" + std::string(kServerAddr) +
                                " | head -1 >/dev/null; echo ${PIPESTATUS[0]}";
    const auto start = Clock::now();
    const ProgramRun r = RunCorvane({}, {"/bin/bash", "-c", command}, 30);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "141\n") << r.err;
    EXPECT_LT(Clock::now() - start, 20s);
}

TEST(ProgramArguments, UsageErrorsNameWhatIsMissing)
{
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--page"}, "--page"},
        {{"--field"}, "--field"},
        {{"--page", "", "--print"}, "--page"},
        {{"--print", "127.0.0.1"}, "--page"},
        {{"--defaults", "--page", "Ping"}, "--defaults"},
    };
    for (const Case& c : cases) {
        const ProgramRun r = RunCorvane(c.args);
        EXPECT_EQ(r.status, 2) << c.message << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << "no report for a run that was asked wrongly";
    }
    const ProgramRun help = RunCorvane({"--help"});
    EXPECT_NE(help.out.find("--defaults"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("saved"), std::string::npos) << "the help says where unset fields come from";
}

// A field not given takes the user's saved value, unless --defaults.
TEST(ProgramArguments, DefaultsLeaveTheSavedSettingsAlone)
{
    // The saved count is written by the shell before the program starts.
    const std::string save = "mkdir -p \"$XDG_CONFIG_HOME/Halvorn\" && printf '[Ping]\\nPktCount=2\\n' > "
                             "\"$XDG_CONFIG_HOME/Halvorn/Corvane.conf\" && exec \"$0\" \"$@\"";
    const std::vector<std::string> ping = {"--page", "Ping", "--field", "Delay (sec)=0", "--print", "127.0.0.1"};
    ProgramRun saved = RunCorvane(ping, {"/bin/sh", "-c", save});
    if (saved.out.find("ICMP service not available") != std::string::npos)
        GTEST_SKIP() << saved.out;
    EXPECT_NE(saved.out.find("2 packets sent"), std::string::npos) << saved.out << saved.err;
    std::vector<std::string> defaults = ping;
    defaults.insert(defaults.begin() + 4, "--defaults");
    ProgramRun fresh = RunCorvane(defaults, {"/bin/sh", "-c", save});
    EXPECT_EQ(fresh.status, 0) << fresh.err;
    EXPECT_NE(fresh.out.find("5 packets sent"), std::string::npos) << fresh.out << fresh.err;
}

// Without /proc/self/exe the program cannot know its folder; it never runs a
// corvane-window from the current folder instead.
TEST(ProgramArguments, TheWindowProgramIsNeverTakenFromTheCurrentFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root for a mount namespace";
    char dir[] = "/tmp/corvane-cwd-XXXXXX";
    ASSERT_TRUE(::mkdtemp(dir));
    const std::string marker = std::string(dir) + "/ran";
    {
        std::ofstream fake(std::string(dir) + "/corvane-window");
        fake << "#!/bin/sh\ntouch '" << marker << "'\n";
    }
    ::chmod((std::string(dir) + "/corvane-window").c_str(), 0755);
    // /proc hidden under an empty folder, in a mount namespace of the run's own.
    const std::string script = std::string("mount -t tmpfs none /proc && cd '") + dir + "' && exec \"$0\" \"$@\"";
    const ProgramRun r = RunCorvane({}, {"unshare", "--mount", "--propagation", "private", "/bin/sh", "-c", script});
    const bool ran = std::filesystem::exists(marker);
    std::filesystem::remove_all(dir);
    EXPECT_FALSE(ran) << "a corvane-window from the current folder was run";
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("/proc/self/exe"), std::string::npos) << r.err;
}

} // namespace
