// The service probe against small servers: greetings that match or not,
// commands in the escape notation, refused and silent peers, and a Stop at
// each wait.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <thread>
#include "ServiceProbe.h"
#include "TextFixtures.h"

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

// A probe of 127.0.0.1 with its trace kept.
struct TracedProbe {
    ProbeJob job;
    std::vector<std::string> trace;
    std::string replyLine;
    std::mutex mutex;

    TracedProbe()
    {
        inet_pton(AF_INET, "127.0.0.1", &job.server.sin_addr);
        job.stop = MakeStopFlag();
        job.trace = [this](std::string_view line) {
            std::lock_guard lock(mutex);
            trace.emplace_back(line);
        };
    }
    int Run(const ProbeScript& script) { return ProbeService(job, script, &replyLine); }
    bool Traced(const std::string& line)
    {
        std::lock_guard lock(mutex);
        return std::find(trace.begin(), trace.end(), line) != trace.end();
    }
};

ProbeScript Script(uint16_t port, std::string greeting, std::string command = "", std::string reply = "",
                   std::string disconnect = "", int timeoutMs = 2000)
{
    return {port, timeoutMs, std::move(greeting), std::move(command), std::move(reply), std::move(disconnect)};
}

TEST(ServiceProbe, GreetingMatchesOrNot)
{
    struct Case {
        const char* greeting;
        const char* pattern;
        int32_t error;
    } cases[] = {
        {"+OK ready\r\n", "+", kProbeOk},
        {"-ERR busy\r\n", "+", kProbeReplyMismatch},
        {"220 mail\r\n", "2?0", kProbeOk},
    };
    for (const auto& c : cases) {
        TextServer server([&](Peer& p) {
            p.Send(c.greeting);
            p.WaitForClose(3000);
        });
        TracedProbe probe;
        EXPECT_EQ(probe.Run(Script(server.Port(), c.pattern)), c.error == kProbeOk ? 0 : -1) << c.greeting;
        EXPECT_EQ(probe.job.error, c.error) << c.greeting;
        EXPECT_EQ(probe.replyLine + "\r\n", c.greeting);
        EXPECT_LT(probe.job.connectMs, 1000u);
        const std::vector<std::string> trace = {
            ">>> COHS CHECK " + std::to_string(server.Port()) + " on 127.0.0.1\r\n", "connected\r\n", c.greeting,
            "<<< COHS EXIT=" + std::to_string(c.error) + "\r\n"};
        EXPECT_EQ(probe.trace, trace);
    }
}

// The greeting is text: a NUL ends it, and what follows never matches.
TEST(ServiceProbe, AGreetingMatchesOnlyUpToANul)
{
    struct Case {
        const char* pattern;
        int32_t error;
    } cases[] = {{"+O", kProbeOk}, {"+OK", kProbeReplyMismatch}};
    for (const auto& c : cases) {
        TextServer server([](Peer& p) {
            p.Send(std::string("+O\0K ready\r\n", 12));
            p.WaitForClose(3000);
        });
        TracedProbe probe;
        probe.Run(Script(server.Port(), c.pattern));
        EXPECT_EQ(probe.job.error, c.error) << c.pattern;
    }
}

// A connect that never completes is waited for as long as the time-out, but
// never less than 1300 ms.
TEST(ServiceProbe, TheConnectWaitIsTheTimeOutButAtLeast1300Ms)
{
    struct Case {
        int timeoutMs;
        std::chrono::milliseconds least;
    } cases[] = {{500, 1250ms}, {2500, 2450ms}};
    for (const auto& c : cases) {
        FullBacklog hole;
        TracedProbe probe;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(probe.Run(Script(hole.Port(), "?", "", "", "", c.timeoutMs)), -1) << c.timeoutMs;
        const auto waited = Since(start);
        EXPECT_GE(waited, c.least) << c.timeoutMs;
        EXPECT_LT(waited, c.least + 3s) << c.timeoutMs;
        EXPECT_EQ(probe.job.error, kProbeConnectFailed) << c.timeoutMs;
    }
}

TEST(ServiceProbe, SendsCommandsInTheEscapeNotation)
{
    for (const char* command : {"QUIT\\R\\N", "QUIT%13%10"}) {
        std::vector<std::string> got;
        std::mutex m;
        TextServer server([&](Peer& p) {
            p.Send("+OK\r\n");
            std::string line = p.ReadLine();
            p.Send("+BYE " + line);
            std::string last = p.ReadLine();
            std::lock_guard lock(m);
            got = {line, last};
        });
        TracedProbe probe;
        EXPECT_EQ(probe.Run(Script(server.Port(), "+", command, "+BYE QUIT%13", "BYE\\r\\n")), 0) << command;
        EXPECT_EQ(probe.replyLine, "+BYE QUIT");
        ASSERT_TRUE(server.WaitForConnections(1));
        WaitUntil([&] { std::lock_guard lock(m); return !got.empty(); });
        std::lock_guard lock(m);
        EXPECT_EQ(got, (std::vector<std::string>{"QUIT\r\n", "BYE\r\n"})) << command;
    }
}

TEST(ServiceProbe, ACommandWithoutExpectedReplyKeepsAGreetingMismatch)
{
    TextServer server([](Peer& p) {
        p.Send("-ERR\r\n");
        p.WaitForClose(3000);
    });
    TracedProbe probe;
    EXPECT_EQ(probe.Run(Script(server.Port(), "+", "QUIT\\r\\n")), -1);
    EXPECT_EQ(probe.job.error, kProbeReplyMismatch);
}

TEST(ServiceProbe, WithNothingToSayItOnlyConnects)
{
    TextServer server([](Peer& p) { p.WaitForClose(3000); });
    TracedProbe probe;
    EXPECT_EQ(probe.Run(Script(server.Port(), "")), 0);
    EXPECT_EQ(probe.job.error, kProbeOk);
    EXPECT_TRUE(server.WaitForConnections(1));
}

TEST(ServiceProbe, ARefusedConnectionWaitsForNoData)
{
    TracedProbe probe;
    probe.job.connectMs = 77;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(probe.Run(Script(UnusedPort(), "?", "HELLO\\r\\n", "?")), -1);
    EXPECT_LT(Since(start), 1000ms);
    EXPECT_EQ(probe.job.error, kProbeConnectFailed);
    EXPECT_EQ(probe.job.connectMs, 0u);
    EXPECT_TRUE(probe.Traced("connect1 failed (10061)\r\n") || probe.Traced("connect2 failed (10061)\r\n"));
    EXPECT_EQ(probe.trace.size(), 3u);   // check, connect failure, exit
    EXPECT_TRUE(probe.Traced("<<< COHS EXIT=-1\r\n"));
}

TEST(ServiceProbe, ASilentServerTimesOut)
{
    TextServer server([](Peer& p) { p.WaitForClose(5000); });
    TracedProbe probe;
    EXPECT_EQ(probe.Run(Script(server.Port(), "?", "", "", "", 500)), -1);   // waits at least 1000 ms
    EXPECT_EQ(probe.job.error, kTimedOut);
    EXPECT_TRUE(probe.Traced("failed to receive on connect (10004)\r\n"));
}

TEST(ServiceProbe, AClosedConnectionIsAnEmptyReply)
{
    TextServer server([](Peer&) {});
    TracedProbe probe;
    EXPECT_EQ(probe.Run(Script(server.Port(), "?")), -1);
    EXPECT_EQ(probe.job.error, kProbeReplyMismatch);
}

// Stop from another thread while the probe waits; it must end within a second.
TEST(ServiceProbe, StopEndsEveryWaitWithinASecond)
{
    struct Case {
        const char* what;
        bool blackhole;
        int32_t error;
    } cases[] = {
        {"connect", true, kProbeConnectFailed},
        {"greeting", false, kTimedOut},
    };
    for (const auto& c : cases) {
        FullBacklog hole;
        TextServer silent([](Peer& p) { p.WaitForClose(30000); });
        TracedProbe probe;
        const uint16_t port = c.blackhole ? hole.Port() : silent.Port();
        std::chrono::steady_clock::time_point stopped;
        std::thread stopper([&] {
            std::this_thread::sleep_for(400ms);
            stopped = std::chrono::steady_clock::now();
            probe.job.stop->store(true);
        });
        EXPECT_EQ(probe.Run(Script(port, "?", "", "", "", 20000)), -1) << c.what;
        const auto late = Since(stopped);
        stopper.join();
        EXPECT_LT(late, 1000ms) << c.what;
        EXPECT_EQ(probe.job.error, c.error) << c.what;
    }
}

} // namespace
} // namespace corvane::test
