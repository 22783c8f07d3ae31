// Finger, Whois, the host whois lookup and Quote where names matter. These
// cases run inside the textproto peer's network namespace, whose hosts file
// gives the names and reverse names (tests/peers/textproto/hosts):
//   peer.corvane.test     127.0.37.17  openbsd-inetd with in.fingerd and fortune
//   whois.corvane.test    127.0.37.43  our whois fixtures
//   hostile.corvane.test  127.0.37.79  our misbehaving servers
//   blackhole.corvane.test 198.51.100.77, where every packet is dropped
// Any other name asks 127.0.0.1 port 53, where nothing answers unless a case
// starts a silent name server there.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <map>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include "SilentNameServer.h"
#include "FingerJob.h"
#include "HostWhois.h"
#include "PeerEnv.h"
#include "QuoteJob.h"
#include "ServiceProbe.h"
#include "TextFixtures.h"
#include "WhoisJob.h"

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

const std::string kComplete = "\r\n**complete**\r\n";
const std::string kCancelled = "\r\n**cancelled**\r\n";
constexpr const char* kHostileAddr = "127.0.37.79";
constexpr const char* kWhoisAddr = "127.0.37.43";

class InNamespace : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!InTextNamespace())
            GTEST_SKIP() << "needs the textproto peer's namespace (root)";
    }
};

FingerJob Finger(JobHarness& h, std::string text, uint16_t port = kFingerPort)
{
    FingerJob job;
    job.page = h.Page();
    job.output = h.Output();
    job.fingerString = std::move(text);
    job.runState = h.State();
    job.socket = h.Socket();
    job.port = port;
    return job;
}

WhoisJob Whois(JobHarness& h, std::string server, std::string search, uint16_t port)
{
    WhoisJob job;
    job.page = h.Page();
    job.output = h.Output();
    job.server = std::move(server);
    job.searchString = std::move(search);
    job.runState = h.State();
    job.socket = h.Socket();
    job.port = port;
    return job;
}

TextJobResult RunFinger(JobHarness& h, const FingerJob& job)
{
    h.State()->store(kRunBusy);
    return RunFingerJob(job);
}

TextJobResult RunWhois(JobHarness& h, const WhoisJob& job)
{
    h.State()->store(kRunBusy);
    return RunWhoisJob(job);
}

// ---- Finger against in.fingerd --------------------------------------------------

TEST_F(InNamespace, FingerAsksTheRealServerByNameOrByAddressWithAReverseName)
{
    for (const char* text : {"root@peer.corvane.test", "root@127.0.37.17"}) {
        JobHarness h;
        EXPECT_EQ(RunFinger(h, Finger(h, text)), kJobAnswered) << text;
        const std::string shown = h.Text();
        EXPECT_NE(shown.find("Login: root"), std::string::npos) << shown;
        EXPECT_TRUE(shown.ends_with(kComplete)) << shown;
        EXPECT_EQ(shown.find('\n'), shown.find("\r\n") + 1) << "every line end is CR LF";
        EXPECT_EQ(h.Notices(), EndedWith(kJobAnswered));
    }
}

TEST_F(InNamespace, FingerWithoutUserGetsTheServersList)
{
    JobHarness h;
    EXPECT_EQ(RunFinger(h, Finger(h, "peer.corvane.test")), kJobAnswered);
    EXPECT_TRUE(h.Text().ends_with(kComplete));
    EXPECT_GT(h.Text().size(), kComplete.size());
}

// ---- the request lines ------------------------------------------------------------

TEST_F(InNamespace, RequestsAreTheUserOrTheSearchStringAndCrLf)
{
    // The longest host name Finger takes, an alias of hostile's in the hosts file.
    const std::string longest = std::string(63, 'f') + "." + std::string(63, 'f') + ".ffffffff.corvane.test";
    ASSERT_EQ(longest.size(), kFingerHostMax);
    struct Case {
        bool whois;
        std::string input;
        std::string sent;
    } cases[] = {
        {false, "alice@hostile.corvane.test", "alice\r\n"},
        {false, "alice@" + longest, "alice\r\n"},
        {false, "hostile.corvane.test", "\r\n"},
        {false, "@hostile.corvane.test", "\r\n"},
        {true, "corvane.example", "corvane.example\r\n"},
        {true, "", "\r\n"},
    };
    for (const auto& c : cases) {
        RecordedRequests requests;
        TextServer server(requests.Answer("answer\n"), kHostileAddr);
        JobHarness h;
        const TextJobResult result = c.whois ? RunWhois(h, Whois(h, "hostile.corvane.test", c.input, server.Port()))
                                             : RunFinger(h, Finger(h, c.input, server.Port()));
        EXPECT_EQ(result, kJobAnswered) << c.input;
        EXPECT_EQ(requests.Lines(), std::vector<std::string>{c.sent}) << c.input;
        EXPECT_EQ(h.Text(), "answer\r\n" + kComplete) << c.input;
    }
}

// ---- failures before the connection --------------------------------------------------

TEST_F(InNamespace, NamesAndAddressesThatDoNotResolve)
{
    TextServer unnamed([](Peer&) {}, "127.0.37.99");   // an address without a reverse name
    struct Case {
        bool whois;
        std::string host;
        std::string shown;
    } cases[] = {
        {false, "nothing.corvane.test", "Failed to resolve name nothing.corvane.test\r\n" + kComplete},
        {true, "nothing.corvane.test", "Could not resolve the name." + kComplete},
        {false, "127.0.37.99", "Failed to resolve address 127.0.37.99\r\n" + kComplete},
        {true, "127.0.37.99", "Failed to resolve address 127.0.37.99\r\n" + kComplete},
        {false, std::string(kFingerHostMax + 1, 'h'), "Failed to resolve name " + std::string(kFingerHostMax + 1, 'h') + "\r\n" + kComplete},
    };
    for (const auto& c : cases) {
        JobHarness h;
        const TextJobResult result = c.whois ? RunWhois(h, Whois(h, c.host, "x", unnamed.Port()))
                                             : RunFinger(h, Finger(h, "x@" + c.host, unnamed.Port()));
        EXPECT_EQ(result, kJobFailed) << c.host;
        EXPECT_EQ(h.Text(), c.shown);
        EXPECT_EQ(h.Notices(), EndedWith(kJobFailed));
    }
    EXPECT_EQ(unnamed.Connections(), 0);
}

TEST_F(InNamespace, ARefusedConnectionFails)
{
    JobHarness h;
    EXPECT_EQ(RunFinger(h, Finger(h, "x@hostile.corvane.test", UnusedPort())), kJobFailed);
    EXPECT_EQ(h.Text(), "Failed to connect\r\n" + kComplete);
}

// ---- what a server sends ------------------------------------------------------------------

TEST_F(InNamespace, RepliesAreShownUpToEachNulWithCrLfLineEnds)
{
    struct Case {
        const char* what;
        std::vector<std::string> sends;
        std::string shown;
    } cases[] = {
        {"bare LF", {"one\ntwo\n"}, "one\r\ntwo\r\n"},
        {"NUL within a read", {std::string("abc\0def", 7), "ghi\n"}, "abcghi\r\n"},
        {"controls shown escaped", {"\a\tx\x1b[0m\r"}, "<7>\tx<27>[0m\r\n"},
        {"CR LF split between reads", {"a\r", "\nb"}, "a\r\nb"},
        {"closes at once", {}, ""},
        // Later reads are larger than the first: the buffer must hold them.
        {"several KB in one send", {std::string(6000, 'k') + "\n"}, std::string(6000, 'k') + "\r\n"},
    };
    for (const auto& c : cases) {
        TextServer server([&](Peer& p) {
            p.ReadLine();
            for (const auto& piece : c.sends) {
                p.Send(piece);
                std::this_thread::sleep_for(150ms);   // each piece a read of its own
            }
        }, kHostileAddr);
        JobHarness h;
        EXPECT_EQ(RunFinger(h, Finger(h, "x@hostile.corvane.test", server.Port())), kJobAnswered) << c.what;
        EXPECT_EQ(h.Text(), c.shown + kComplete) << c.what;
    }
}

// A server that answers and then resets the connection (instead of closing
// it) still answered.
TEST_F(InNamespace, AnAnswerFollowedByAResetCountsAsAnswered)
{
    test::TcpTestServer server([](int fd, const std::atomic<bool>&) {
        char query[256];
        if (::recv(fd, query, sizeof query, 0) <= 0)
            return;
        ::send(fd, "answer\n", 7, MSG_NOSIGNAL);
        std::this_thread::sleep_for(100ms);
        const linger abort{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }, kHostileAddr);   // the close at the session's end resets
    JobHarness h;
    EXPECT_EQ(RunFinger(h, Finger(h, "x@hostile.corvane.test", server.Port())), kJobAnswered);
    EXPECT_EQ(h.Text(), "answer\r\n" + kComplete);
}

// ---- Stop at every step ---------------------------------------------------------------------

TEST_F(InNamespace, StopEndsFingerAndWhoisWithinASecondAtEveryStep)
{
    SilentNameServer silentDns;
    ASSERT_TRUE(silentDns.Bound());
    TextServer mute([](Peer& p) { p.WaitForClose(); }, kHostileAddr);
    TextServer trickle([](Peer& p) {
        p.ReadLine();
        p.Trickle("slowly, one byte a second", 1000);
    }, kHostileAddr);
    struct Case {
        const char* what;
        std::string host;
        uint16_t port;
        std::function<bool(JobHarness&, int connections)> ready;   // the job is at the step
    } cases[] = {
        {"name lookup", "slow.corvane.test", 79, [](JobHarness&, int) { return true; }},
        {"connect", "blackhole.corvane.test", 79, [](JobHarness&, int) { return true; }},
        {"reading a silent server", "hostile.corvane.test", mute.Port(),
         [&](JobHarness&, int before) { return mute.Connections() > before; }},
        {"reply arriving", "hostile.corvane.test", trickle.Port(),
         [](JobHarness& h, int) { return !h.Text().empty(); }},
    };
    for (const auto& c : cases) {
        for (bool whois : {false, true}) {
            for (bool cancelSocket : {false, true}) {
                const std::string what = std::string(c.what) + (whois ? " (Whois" : " (Finger") +
                                         (cancelSocket ? ", socket cancelled)" : ", run state only)");
                JobHarness h;
                const int connections = mute.Connections();
                const bool started = whois ? StartWhoisJob(Whois(h, c.host, "q", c.port))
                                           : StartFingerJob(Finger(h, "q@" + c.host, c.port));
                ASSERT_TRUE(started) << what;
                ASSERT_TRUE(WaitUntil([&] { return c.ready(h, connections); })) << what;
                std::this_thread::sleep_for(300ms);
                const std::string before = h.Text();
                const auto stopped = std::chrono::steady_clock::now();
                h.Stop(cancelSocket);
                ASSERT_TRUE(h.WaitEnded(5s)) << what;
                EXPECT_LT(Since(stopped), 1000ms) << what;
                EXPECT_EQ(h.Text(), before + kCancelled) << what;
                EXPECT_EQ(h.Notices(), EndedWith(kJobCancelled)) << what;
                EXPECT_EQ(h.State()->load(), kRunIdle) << what;
            }
        }
    }
}

// ---- Whois and the host whois lookup ----------------------------------------------------------

const std::string kDomainRecord = "Domain Name: CORVANE.EXAMPLE\r\nRegistrar: Example Registrar\r\n";

TEST_F(InNamespace, WhoisShowsTheRecord)
{
    WhoisFixture server({{"corvane.example", kDomainRecord}}, kWhoisAddr);
    JobHarness h;
    EXPECT_EQ(RunWhois(h, Whois(h, "whois.corvane.test", "corvane.example", server.Port())), kJobAnswered);
    EXPECT_EQ(h.Text(), kDomainRecord + kComplete);
}

struct HostWhoisRun {
    JobHarness h;
    std::vector<std::string> trace;
    std::string last;
    bool ok = false;

    bool Run(uint16_t port, std::string officialName, std::string host = "host.a.example",
             std::string server = "whois.corvane.test")
    {
        HostWhoisRequest r;
        r.server = std::move(server);
        r.host = std::move(host);
        r.officialName = std::move(officialName);
        inet_pton(AF_INET, "10.1.2.3", &r.address);
        r.output = h.Output();
        r.runState = MakeRunState(kRunBusy);
        r.port = port;
        r.trace = [this](std::string_view line) { trace.emplace_back(line); };
        ok = HostWhoisLookup(r, &last);
        return ok;
    }
};

TEST_F(InNamespace, HostWhoisClipsTheNameThenAsksForTheNetwork)
{
    WhoisFixture server({}, kWhoisAddr);
    HostWhoisRun run;
    EXPECT_TRUE(run.Run(server.Port(), "host.a.example"));
    const std::vector<std::string> queries = {"host.a.example\r\n", "a.example\r\n", "example\r\n",
                                              "NET 10.1.2.3\r\n", "NET 10.1.2\r\n", "NET 10.1\r\n", "NET 10\r\n"};
    EXPECT_EQ(server.Queries(), queries);
    EXPECT_EQ(run.h.Text(), "");
    EXPECT_EQ(run.last, "No match for \"NET 10\".\r\n");
    EXPECT_EQ(std::count(run.trace.begin(), run.trace.end(), "breaking on no match\r\n"), 7);
    EXPECT_EQ(std::count(run.trace.begin(), run.trace.end(), "closing socket\r\n"), 7);
    EXPECT_EQ(run.trace.front(), "host.a.example\r\n");   // the query, before its send
}

TEST_F(InNamespace, HostWhoisStopsAtTheFirstRealAnswer)
{
    struct Case {
        const char* what;
        std::map<std::string, std::string> answers;
        std::string officialName;
        std::vector<std::string> queries;
        std::string shown;
    } cases[] = {
        {"a record for a shorter name",
         {{"a.example", kDomainRecord}},
         "host.a.example",
         {"host.a.example\r\n", "a.example\r\n"},
         kDomainRecord},
        {"help text counts as no match, then a network record",
         {{"host.a.example", "<whois HELP>\r\n"}, {"a.example", "<WHOIS help>\r\n"}, {"NET 10.1", "NetRange: 10.1.0.0\n"}},
         "host.a.example",
         {"host.a.example\r\n", "a.example\r\n", "example\r\n", "NET 10.1.2.3\r\n", "NET 10.1.2\r\n", "NET 10.1\r\n"},
         "NetRange: 10.1.0.0\r\n"},
        {"NO MATCH in upper case is no match too",
         {{"host.a.example", "NO MATCH for \"HOST.A.EXAMPLE\".\r\n"}, {"a.example", kDomainRecord}},
         "host.a.example",
         {"host.a.example\r\n", "a.example\r\n"},
         kDomainRecord},
        {"the InterNIC notice is cut off",
         {{"host.a.example", "Registrant: Corvane\r\nThe InterNIC Registration Services database ..."}},
         "host.a.example",
         {"host.a.example\r\n"},
         "Registrant: Corvane\r\n"},
        {"no official name: the host as typed, cut as an address",
         {{"10.1", "NetRange: 10.1.0.0\r\n"}},
         "",
         {"10.1.2.3\r\n", "10.1.2\r\n", "10.1\r\n"},
         "NetRange: 10.1.0.0\r\n"},
    };
    for (const auto& c : cases) {
        WhoisFixture server(c.answers, kWhoisAddr);
        HostWhoisRun run;
        EXPECT_TRUE(run.Run(server.Port(), c.officialName, c.officialName.empty() ? "10.1.2.3" : "host.a.example"))
            << c.what;
        EXPECT_EQ(server.Queries(), c.queries) << c.what;
        EXPECT_EQ(run.h.Text(), c.shown) << c.what;
    }
}

TEST_F(InNamespace, HostWhoisTracesWhatTheServerSentEscaped)
{
    WhoisFixture server({{"host.a.example", "Registrant: \x1b[2J\xe2\x80\xa8x\r\n"}}, kWhoisAddr);
    HostWhoisRun run;
    EXPECT_TRUE(run.Run(server.Port(), "host.a.example"));
    const auto line = std::find_if(run.trace.begin(), run.trace.end(),
                                   [](const std::string& l) { return l.starts_with("Registrant"); });
    ASSERT_NE(line, run.trace.end());
    EXPECT_EQ(*line, "Registrant: <27>[2J<8232>x\r\n");
}

TEST_F(InNamespace, HostWhoisReportsWhatFailed)
{
    HostWhoisRun unresolved;
    EXPECT_FALSE(unresolved.Run(43, "host.a.example", "host.a.example", "nothing.corvane.test"));
    EXPECT_EQ(unresolved.h.Text(), "Failed to resolve name nothing.corvane.test\r\n");
    HostWhoisRun refused;
    EXPECT_FALSE(refused.Run(UnusedPort(), "host.a.example", "host.a.example", "127.0.0.1"));
    EXPECT_EQ(refused.h.Text(), "Failed to connect\r\n");
}

TEST_F(InNamespace, HostWhoisHonoursStopWithinASecond)
{
    TextServer mute([](Peer& p) { p.WaitForClose(); }, kWhoisAddr);
    HostWhoisRequest r;
    r.server = "whois.corvane.test";
    r.host = r.officialName = "host.a.example";
    JobHarness h;
    r.output = h.Output();
    r.runState = MakeRunState(kRunBusy);
    r.port = mute.Port();
    std::chrono::steady_clock::time_point stopped;
    std::thread stopper([&] {
        mute.WaitForConnections(1);
        std::this_thread::sleep_for(300ms);
        stopped = std::chrono::steady_clock::now();
        r.runState->store(kRunStop);
    });
    EXPECT_TRUE(HostWhoisLookup(r));
    const auto late = Since(stopped);
    stopper.join();
    EXPECT_LT(late, 1000ms);
    EXPECT_EQ(h.Text(), "");
}

// ---- Quote by name, and the probe on the TIME port ----------------------------------------------

TEST_F(InNamespace, QuoteByNameAndItsStatusTexts)
{
    std::vector<std::string> statuses;
    std::mutex m;
    const WindowHandle status = RegisterWindow([&](unsigned msg, WPARAM, LPARAM l) -> LRESULT {
        std::lock_guard lock(m);
        if (msg == WM_SETTEXT)
            statuses.emplace_back(reinterpret_cast<const char*>(l));
        return 0;
    });
    for (const char* server : {"peer.corvane.test", "nothing.corvane.test"}) {
        JobHarness h;
        QuoteJob q;
        q.page = h.Page();
        q.output = h.Output();
        q.status = status;
        q.server = server;
        q.runState = h.State();
        h.State()->store(kRunBusy);
        const bool found = std::string(server) == "peer.corvane.test";
        EXPECT_EQ(RunQuoteJob(q), found ? kJobAnswered : kJobFailed);
        EXPECT_EQ(h.Text().empty(), !found) << "a name that does not resolve shows nothing";
    }
    UnregisterWindow(status);
    const std::vector<std::string> want = {
        "Resolving address for peer.corvane.test", "Sending query to 127.0.37.17", "completed",
        "Resolving address for nothing.corvane.test", "failed to resolve nothing.corvane.test"};   // the failure stays
    EXPECT_EQ(statuses, want);
}

TEST_F(InNamespace, ProbeDecodesTheTimeProtocolOnPort37)
{
    // Our own TIME server, so the clock it sends is known.
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(37);
    inet_pton(AF_INET, "127.0.37.37", &a.sin_addr);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::listen(s, 1);
    std::thread server([s] {
        const int c = ::accept(s, nullptr, nullptr);
        const uint8_t clock[] = {0xE2, 0x8A, 0x2E, 0x80};
        ::send(c, clock, sizeof clock, MSG_NOSIGNAL);
        ::close(c);
    });
    ProbeJob job;
    job.server = a;
    job.stop = MakeStopFlag();
    std::string line;
    EXPECT_EQ(ProbeService(job, ProbeScript{}, &line), 0);
    server.join();
    ::close(s);
    EXPECT_EQ(job.timeValue, 1591717888);
    std::time_t t = 1591717888;
    std::tm local{};
    localtime_r(&t, &local);
    char want[64];
    std::snprintf(want, sizeof want, "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    EXPECT_EQ(line, want);
}

} // namespace
} // namespace corvane::test
