// The raw-socket helper as a process, run as root here: what it holds once it
// greets, what it does with requests out of the rules and frames out of step,
// that it ends with its pipe, and that it keeps to its rate.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>
#include <thread>
#include "HelperPipe.h"
#include "HelperProtocol.h"
#include "IcmpHelper.h"
#include "IcmpPacket.h"
#include "TestSupport.h"

extern char** environ;

namespace corvane {
namespace {

using namespace std::chrono_literals;
using namespace helper;

// The helper started by hand, so a test can write any bytes to it.
class HelperProcess final {
public:
    // `prefix` runs the helper through another program first (setpriv).
    explicit HelperProcess(std::vector<std::string> prefix = {})
    {
        int request[2], answer[2];
        if (pipe2(request, O_CLOEXEC) != 0 || pipe2(answer, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, request[0], 0);
        posix_spawn_file_actions_adddup2(&files, answer[1], 1);
        prefix.push_back(IcmpHelper::Path());
        std::vector<char*> argv;
        for (auto& a : prefix)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &files, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&files);
        close(request[0]);
        close(answer[1]);
        m_request = request[1];
        m_answer = answer[0];
    }
    ~HelperProcess()
    {
        CloseRequests();
        close(m_answer);
        if (m_pid > 0 && WaitExit(10s) == kStillRunning) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    static constexpr int kStillRunning = -1000;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    bool Write(const std::vector<uint8_t>& bytes) { return write(m_request, bytes.data(), bytes.size()) == ssize_t(bytes.size()); }
    bool Send(const ProbeRequest& r) { return WriteFrame(m_request, EncodeRequest(r)); }
    PipeRead Read(std::vector<uint8_t>& body, int timeoutMs = 10000)
    {
        return ReadFrame(m_answer, body, kMaxAnswerBody, timeoutMs);
    }
    std::optional<ProbeAnswer> Answer()
    {
        std::vector<uint8_t> body;
        return Read(body) == PipeRead::Ok ? DecodeAnswer(body) : std::nullopt;
    }
    void CloseRequests()
    {
        if (m_request >= 0)
            close(m_request);
        m_request = -1;
    }
    // The exit status, or kStillRunning after `limit`.
    int WaitExit(std::chrono::milliseconds limit)
    {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            }
            std::this_thread::sleep_for(10ms);
        }
        return kStillRunning;
    }

private:
    pid_t m_pid = -1;
    int m_request = -1;
    int m_answer = -1;
};

class HelperProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!test::IsRoot())
            GTEST_SKIP() << "the helper opens raw sockets only as root or with its file capability";
        ASSERT_TRUE(helper.Started()) << IcmpHelper::Path();
        std::vector<uint8_t> body;
        ASSERT_EQ(helper.Read(body), PipeRead::Ok);
        greeting = DecodeGreeting(body);
        ASSERT_TRUE(greeting);
    }
    static ProbeRequest Loopback()
    {
        ProbeRequest r;
        r.destination = test::Address("127.0.0.1").s_addr;
        r.timeoutMs = 2000;
        r.data = {'c', 'o', 'r', 'v'};
        return r;
    }
    HelperProcess helper;
    std::optional<Greeting> greeting;
};

TEST_F(HelperProcessTest, HoldsNoCapabilityOnceItGreets)
{
    EXPECT_EQ(greeting->icmpSocketError, 0);
    EXPECT_EQ(greeting->rawSocketError, 0);
    auto status = test::PrivilegeStatus(helper.Pid());
    // Root's helper drops its bounding set as well: it has the right to.
    for (const char* set : {"CapInh", "CapPrm", "CapEff", "CapBnd", "CapAmb"})
        EXPECT_EQ(status[set], "0000000000000000") << set;
    EXPECT_EQ(status["NoNewPrivs"], "1");
}

TEST_F(HelperProcessTest, RefusedRequestIsAnsweredAndTheNextStillGoesOut)
{
    // A helper that sent what it should refuse reaches no real network from here.
    test::OwnNetns own;
    ASSERT_TRUE(own.Ok());
    HelperProcess inside;
    std::vector<uint8_t> body;
    ASSERT_EQ(inside.Read(body), PipeRead::Ok);
    auto multicast = Loopback();
    multicast.destination = test::Address("224.0.0.1").s_addr;
    auto broadcast = Loopback();
    broadcast.destination = test::Address("127.0.0.255").s_addr;
    for (const auto& refused : {multicast, broadcast}) {
        ASSERT_TRUE(inside.Send(refused));
        auto a = inside.Answer();
        ASSERT_TRUE(a);
        EXPECT_EQ(a->outcome, ProbeOutcome::Rejected) << DottedAddress(in_addr{refused.destination});
    }

    ASSERT_TRUE(inside.Send(Loopback()));
    auto a = inside.Answer();
    ASSERT_TRUE(a);
    ASSERT_EQ(a->outcome, ProbeOutcome::Answered);
    EXPECT_EQ(DottedAddress(in_addr{a->source}), "127.0.0.1");
    EXPECT_EQ(a->icmpType, kIcmpEchoReply);
    auto d = ParseRawIcmp(a->datagram);
    ASSERT_TRUE(d);
    EXPECT_EQ(std::vector<uint8_t>(d->icmpData.begin(), d->icmpData.end()), Loopback().data);
}

// Started by an ordinary user, the helper keeps the kernel's rule: no IP
// options (a source route) for him, as a ping socket refuses them too.
TEST_F(HelperProcessTest, AnOrdinaryUsersHelperRefusesASourceRoute)
{
    test::OwnNetns own;
    ASSERT_TRUE(own.Ok());
    HelperProcess nobody({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    std::vector<uint8_t> body;
    ASSERT_EQ(nobody.Read(body), PipeRead::Ok);
    auto routed = Loopback();
    routed.ownIpHeader = true;
    routed.ipOptions = {0x83, 7, 4, 127, 0, 0, 1, 0};
    ASSERT_TRUE(nobody.Send(routed));
    auto a = nobody.Answer();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->outcome, ProbeOutcome::Rejected);
    EXPECT_EQ(a->error, EPERM);
}

TEST_F(HelperProcessTest, AFrameOutOfStepEndsItWithoutAnAnswer)
{
    struct Case { const char* what; std::vector<uint8_t> bytes; } cases[] = {
        {"longer than any request", {0xFF, 0xFF, 2, 0, 0}},
        {"empty", {0, 0}},
    };
    for (const auto& c : cases) {
        HelperProcess fresh;
        std::vector<uint8_t> body;
        ASSERT_EQ(fresh.Read(body), PipeRead::Ok) << c.what;
        ASSERT_TRUE(fresh.Write(c.bytes)) << c.what;
        EXPECT_EQ(fresh.Read(body), PipeRead::Closed) << c.what;
        EXPECT_EQ(fresh.WaitExit(10s), 1) << c.what;
    }
}

TEST_F(HelperProcessTest, EndsWhenTheProgramClosesThePipeDuringAProbe)
{
    auto net = test::LoadTestNet();
    if (!net)
        GTEST_SKIP() << "needs the icmpnet fixture for an address that never answers";
    test::NetnsGuard inside((*net)["PROBER_NS"]);
    ASSERT_TRUE(inside.Ok());
    HelperProcess prober;   // started inside, so its sockets are
    std::vector<uint8_t> body;
    ASSERT_EQ(prober.Read(body), PipeRead::Ok);
    ProbeRequest silent = Loopback();
    silent.destination = test::Address((*net)["SILENT_ADDR"]).s_addr;
    silent.timeoutMs = 120000;
    ASSERT_TRUE(prober.Send(silent));
    std::this_thread::sleep_for(200ms);
    prober.CloseRequests();
    EXPECT_EQ(prober.WaitExit(30s), 0) << "still waiting out a two-minute probe";
}

TEST_F(HelperProcessTest, KeepsToItsRate)
{
    // 50 may go at once, then 100 a second: 120 probes take at least 0.7 s.
    constexpr int kProbes = 120;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kProbes; ++i) {
        ASSERT_TRUE(helper.Send(Loopback()));
        auto a = helper.Answer();
        ASSERT_TRUE(a);
        ASSERT_EQ(a->outcome, ProbeOutcome::Answered) << i;
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, 650ms);
}

TEST(IcmpHelperSession, EndsItsHelperWhenItGoes)
{
    if (!test::IsRoot())
        GTEST_SKIP() << "needs root for the helper's sockets";
    int icmpError = 0, rawError = 0;
    auto session = IcmpHelper::Start(icmpError, rawError);
    ASSERT_TRUE(session) << icmpError;
    pid_t pid = session->Pid();
    session.reset();
    EXPECT_NE(kill(pid, 0), 0) << "the helper must be gone and reaped";
}

} // namespace
} // namespace corvane
