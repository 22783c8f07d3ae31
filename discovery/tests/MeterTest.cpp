// The Throughput meter against real peers and our own: the command line's
// run (the model alone) in both modes against loopback (inetd's echo service
// on the discnet peer, the ICMP service), and the worker against an echo
// server that closes in the middle of a series, one that stalls, and a Stop
// during the delay.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
#include "IcmpService.h"
#include "LoopDispatcher.h"
#include "MeterModel.h"
#include "MeterWorker.h"
#include "PeerEnv.h"
#include "PrintCapture.h"
#include "TcpTestServer.h"

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kFixtureAddr = "127.0.53.20";
constexpr const char* kClosedAddr = "127.0.53.21";   // nothing listens here

PrintedRun RunPrinted(std::vector<std::pair<std::string, std::string>> fields, const std::string& host)
{
    MemoryProfile profile;
    LoopDispatcher loop;
    AppContext app{profile};
    app.timers = &loop.Timers();
    MeterModel model(app);
    CommandArgs cmd;
    cmd.page = "Throughput";
    cmd.print = true;
    cmd.host = host;
    cmd.fields = std::move(fields);
    return RunPrintedCaptured(model, cmd, loop);
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(MeterPrinted, BothModesAgainstLoopbackReportEachPacketAndTheSummary)
{
    const std::string echo = DiscPeer("ECHO_ADDR");
    const struct { const char* mode; std::string host; bool tcp; const char* sizes[3]; const char* total; } cases[] = {
        // 200 / 3 = 66 bytes first, 66 more each time.
        {"tcp", echo, true, {"Sent:      66 B", "Sent:     132 B", "Sent:     198 B"}, "3 packets, 792 bytes in "},
        // 112 / 3 = 37 is below 56: 56 first, 37 more each time, capped at 112.
        {"icmp", "127.0.53.1", false, {"Sent:      56 B", "Sent:      93 B", "Sent:     112 B"},
         "3 packets, 522 bytes in "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        if (c.tcp && echo.empty()) {
            ADD_FAILURE() << "no discnet peer (needs root): skipped the TCP case";
            continue;
        }
        if (!c.tcp && !LoadIcmpService())
            continue;
        const std::string size = c.tcp ? "200" : "112";
        const PrintedRun run = RunPrinted({{"Packet count", "3"}, {"Packet size", size}, {"Delay", "100"},
                                           {"TCP", c.tcp ? "1" : "0"}}, c.host);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.out.rfind("Check " + c.host + " 3/" + size + "/1000/100; Start time ", 0), 0u) << run.out;
        for (int p = 0; p < 3; ++p)
            EXPECT_NE(run.out.find("Pkt:" + std::to_string(p + 1) + "    \t" + c.sizes[p]), std::string::npos)
                << run.out;
        EXPECT_EQ(Count(run.out, "\tThroughput: "), 3u) << run.out;
        EXPECT_NE(run.out.find("\nEnd time "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.total), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(" ms. average:"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("no response"), std::string::npos) << run.out;
    }
}

TEST(MeterPrinted, APortNobodyServesEndsWithNoResponse)
{
    const PrintedRun run = RunPrinted({{"Packet count", "2"}, {"TCP", "1"}}, kClosedAddr);
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("\ncheck write winsock error 10061\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("0 packets, 0 bytes in 0 ms. average:no response median:0 bits/sec\n"),
              std::string::npos) << run.out;
}

// What the worker reports, in order.
struct Reports {
    std::vector<std::pair<WPARAM, LPARAM>> seen;
    RunStatePtr state = MakeRunState(kRunBusy);
    std::function<void()> onPacket;
    WindowHandle window = RegisterWindow([this](unsigned msg, WPARAM w, LPARAM l) -> LRESULT {
        if (msg != WM_TOOL_STATE)
            return 0;
        seen.emplace_back(w, l);
        if (w != kMeterFailed && w != 0 && onPacket)
            onPacket();
        if (w == kMeterFailed && l == kMeterEnd)
            state->store(kRunIdle);
        return 0;
    });
    std::shared_ptr<OutputBuffer> text = std::make_shared<OutputBuffer>();
    WindowHandle output = RegisterOutputPane(text, [] {});
    ~Reports()
    {
        UnregisterWindow(window);
        UnregisterOutputPane(output);
    }
    MeterRun Run(uint16_t port, int size, int count, int delayMs = 100)
    {
        MeterRun run;
        run.host = kFixtureAddr;
        run.port = port;
        run.size = size;
        run.count = count;
        run.timeoutMs = 500;
        run.delayMs = delayMs;
        run.useTcp = true;
        run.page = window;
        run.output = output;
        run.runState = state;
        return run;
    }
};

// Echoes up to `limit` bytes, then closes the connection.
TcpTestServer::Session EchoUpTo(size_t limit)
{
    return [limit](int fd, const std::atomic<bool>& stopping) {
        char buf[4096];
        for (size_t echoed = 0; echoed < limit && !stopping;) {
            if (!Readable(fd, 50))
                continue;
            const ssize_t n = ::recv(fd, buf, std::min(sizeof buf, limit - echoed), 0);
            if (n <= 0 || ::send(fd, buf, size_t(n), MSG_NOSIGNAL) != n)
                return;
            echoed += size_t(n);
        }
    };
}

TEST(MeterWorker, APeerThatClosesMidSeriesEndsItWithARecvErrorAndThePacketsRow)
{
    // 300 / 3: packets of 100, 200, 300 bytes; the peer stops after the first two.
    TcpTestServer server(EchoUpTo(300), kFixtureAddr);
    Reports r;
    RunMeter(r.Run(server.Port(), 300, 3));
    ASSERT_EQ(r.seen.size(), 5u);
    EXPECT_EQ(r.seen[0], (std::pair<WPARAM, LPARAM>{0, 0}));
    EXPECT_EQ(r.seen[1].second, 100);
    EXPECT_EQ(r.seen[2].second, 200);
    EXPECT_EQ(r.seen[3].second, 300) << "the failed packet is still reported";
    EXPECT_EQ(r.seen[4], (std::pair<WPARAM, LPARAM>{kMeterFailed, kMeterEnd}));
    EXPECT_EQ(r.text->Text(), "recv error Connection Aborted\r\n");
}

// The series never sends less than its smallest packet, whatever size it is
// asked for: the buffers hold what it sends (ASan watches the run).
TEST(MeterWorker, ASizeBelowTheSmallestPacketSendsTheSmallestFromBuffersThatHoldIt)
{
    TcpTestServer server(EchoUpTo(1 << 20), kFixtureAddr);
    Reports r;
    RunMeter(r.Run(server.Port(), 10, 2, 10));
    ASSERT_EQ(r.seen.size(), 4u) << r.text->Text();
    EXPECT_EQ(r.seen[1].second, 56);
    EXPECT_EQ(r.seen[2].second, 56);
    EXPECT_EQ(r.text->Text(), "");
}

TEST(MeterWorker, AStalledPeerTimesOutTheRead)
{
    TcpTestServer server([](int, const std::atomic<bool>& stopping) {
        while (!stopping)
            std::this_thread::sleep_for(10ms);
    }, kFixtureAddr);
    Reports r;
    RunMeter(r.Run(server.Port(), 56, 2));
    ASSERT_EQ(r.seen.size(), 3u);
    EXPECT_EQ(r.text->Text(), "recv error Timed out\r\n");
}

TEST(MeterWorker, StopDuringTheDelayEndsTheSeriesBeforeTheNextPacket)
{
    TcpTestServer server(EchoUpTo(1 << 20), kFixtureAddr);
    Reports r;
    r.onPacket = [&] { r.state->store(kRunStop); };
    const auto start = std::chrono::steady_clock::now();
    RunMeter(r.Run(server.Port(), 1000, 5, 30000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    ASSERT_EQ(r.seen.size(), 3u) << "start, one packet, end";
    EXPECT_EQ(r.seen[2], (std::pair<WPARAM, LPARAM>{kMeterFailed, kMeterEnd}));
    EXPECT_EQ(r.text->Text(), "") << "a stop is no error";
}

} // namespace
} // namespace corvane::test
