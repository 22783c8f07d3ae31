// TraceRoute across the namespaced test network (tests/peers/icmpnet):
// prober - r1 - r2 (silent) - r3 - target, run from inside the prober.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstring>
#include <regex>
#include <sstream>
#include "IcmpService.h"
#include "TestSupport.h"
#include "TraceWorker.h"

namespace corvane {
namespace {

using test::CapturedOutput;
using test::RecordingWindow;

class TraceNetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        net = test::LoadTestNet();
        if (!net || !test::IsRoot())
            GTEST_SKIP() << "needs root and the icmpnet fixture";
        inside = std::make_unique<test::NetnsGuard>((*net)["PROBER_NS"]);
        ASSERT_TRUE(inside->Ok());
    }

    // Runs one trace to the end; the worker inherits the prober namespace.
    void Trace(const std::string& host, int backEnd, int count = 30, int timeout = 1000)
    {
        EchoJob job;
        job.lineWindow = output.Handle();
        job.outputWindow = output.Handle();
        job.statusWindow = status.Handle();
        job.pageWindow = page.Handle();
        job.diagnosticWindow = diagnostics.Handle();
        job.hostText = host;
        job.timeout = timeout;
        job.count = count;
        job.probeSize = 50;
        job.backEnd = backEnd;
        job.runState = state;
        state->store(kRunBusy);
        ASSERT_TRUE(StartTraceJob(job)) << output.Text();
        ASSERT_TRUE(test::WaitIdle(state, std::chrono::seconds(90)));
    }

    // The report's hop lines as (hop, address or "*").
    std::vector<std::pair<int, std::string>> ServiceHops() const
    {
        std::vector<std::pair<int, std::string>> hops;
        std::regex answered(R"(^(\d+)\s*\t-?\d+\s*\t-?\d+\s*\t([0-9.]+).*)"), star(R"(^\s*(\d+)\t\*\t\*\t.*)");
        std::smatch m;
        for (const auto& line : output.Lines()) {
            if (std::regex_match(line, m, answered))
                hops.emplace_back(std::stoi(m[1]), m[2]);
            else if (std::regex_match(line, m, star))
                hops.emplace_back(std::stoi(m[1]), "*");
        }
        return hops;
    }

    std::vector<std::pair<int, std::string>> RawHops() const
    {
        std::vector<std::pair<int, std::string>> hops;
        std::regex hop(R"(^\s*(\d+) ([0-9.]+): .*)"), star(R"(^\s*(\d+)      \*      \* $)");
        std::smatch m;
        for (const auto& line : output.Lines()) {
            if (std::regex_match(line, m, hop))
                hops.emplace_back(std::stoi(m[1]), m[2]);
            else if (std::regex_match(line, m, star))
                hops.emplace_back(std::stoi(m[1]), "*");
        }
        return hops;
    }

    std::string Last() const
    {
        auto lines = output.Lines();
        return lines.empty() ? "" : lines.back();
    }

    std::optional<test::TestNet> net;
    std::unique_ptr<test::NetnsGuard> inside;
    RecordingWindow page{false};
    RecordingWindow status{false};
    CapturedOutput output;
    CapturedOutput diagnostics;   // the raw trace's header dumps
    RunStatePtr state = MakeRunState(kRunBusy);
};

using Hops = std::vector<std::pair<int, std::string>>;

TEST_F(TraceNetTest, ServiceTraceReachesTheTargetWithAStarForTheSilentRouter)
{
    Trace((*net)["TARGET_ADDR"], 0);
    auto lines = output.Lines();
    ASSERT_GE(lines.size(), 3u) << output.Text();
    EXPECT_EQ(lines[0], "Tracing route to 203.0.113.10");
    EXPECT_EQ(lines[1].rfind("50 bytes from 203.0.113.10: time=", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "Hop         Avg          Diff           Address");
    EXPECT_EQ(ServiceHops(), (Hops{{1, "198.51.100.2"}, {2, "*"}, {3, "198.51.100.10"}, {4, "203.0.113.10"}}))
        << output.Text();
    EXPECT_NE(output.Text().find(" 2\t*\t*\tTimed out\r\n"), std::string::npos) << output.Text();
    EXPECT_EQ(Last(), "host reached");
}

TEST_F(TraceNetTest, ServiceTraceSendsTheNoticesThatDriveTheStrip)
{
    Trace((*net)["TARGET_ADDR"], 0);
    std::vector<std::tuple<unsigned, WPARAM, LPARAM>> seen;
    std::vector<test::Recorded> steps;
    for (const auto& m : page.Messages()) {
        seen.emplace_back(m.msg, m.msg == WM_TOOL_STEP ? (m.wParam != 0) : m.wParam, m.lParam);
        if (m.msg == WM_TOOL_STEP && m.wParam)
            steps.push_back(m);
    }
    using T = std::tuple<unsigned, WPARAM, LPARAM>;
    std::vector<T> expect{T{WM_TOOL_STATE, 0, 0}, T{WM_TOOL_JOB, 0, 0}};
    const int outcome[] = {1, 2, 1, 1};
    for (int hop = 1; hop <= 4; ++hop) {
        expect.emplace_back(WM_TOOL_STEP, 0, hop << 16);
        expect.emplace_back(WM_TOOL_STEP, 1, (hop << 16) | outcome[hop - 1]);
    }
    expect.emplace_back(WM_TOOL_JOB, 255, (4 << 16) | 0);
    expect.emplace_back(WM_TOOL_STATE, 0, 0);
    EXPECT_EQ(seen, expect);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].status, kEchoTtlExpiredTransit);
    EXPECT_EQ(steps[0].address, "198.51.100.2");
    EXPECT_EQ(steps[2].address, "198.51.100.10");
    EXPECT_EQ(steps[3].status, 0);
    EXPECT_EQ(steps[3].address, "203.0.113.10");
}

TEST_F(TraceNetTest, ServiceTraceEndsAtNetworkUnreachable)
{
    Trace((*net)["UNREACHABLE_ADDR"], 0);
    EXPECT_EQ(ServiceHops(), (Hops{{1, "198.51.100.2"}, {2, "*"}, {3, "198.51.100.10"}, {4, "198.51.100.10"}}))
        << output.Text();
    EXPECT_NE(output.Text().find("198.51.100.10  \tNetwork Unreachable\r\n"), std::string::npos) << output.Text();
    EXPECT_EQ(Last(), "not reached");
    auto end = page.Of(WM_TOOL_JOB).back();
    EXPECT_EQ(end.lParam, (4 << 16) | kEchoNetUnreachable);
}

TEST_F(TraceNetTest, EveryHopTimingOutRunsTheMaximumAndIsNotReached)
{
    Trace((*net)["SILENT_ADDR"], 0, 5, 300);
    EXPECT_EQ(ServiceHops(), (Hops{{1, "198.51.100.2"}, {2, "*"}, {3, "198.51.100.10"}, {4, "*"}, {5, "*"}}))
        << output.Text();
    EXPECT_EQ(Last(), "not reached");
    EXPECT_EQ(page.Of(WM_TOOL_JOB).back().lParam, (5 << 16) | kEchoTimedOut);
}

TEST_F(TraceNetTest, ServiceFallsBackToARawSocketWherePingSocketsAreNotPermitted)
{
    test::NetnsGuard second((*net)["LOCKED_PROBER_NS"]);
    ASSERT_TRUE(second.Ok());
    auto service = IcmpCreateFile();
    ASSERT_TRUE(service);
    EXPECT_TRUE(service->UsesRawSocket());
    service.reset();
    Trace((*net)["TARGET_ADDR"], 0);
    EXPECT_EQ(ServiceHops(), (Hops{{1, "198.51.100.18"}, {2, "*"}, {3, "198.51.100.10"}, {4, "203.0.113.10"}}))
        << output.Text();
    EXPECT_EQ(Last(), "host reached");
    output.Clear();
    Trace((*net)["UNREACHABLE_ADDR"], 0);
    EXPECT_NE(output.Text().find("198.51.100.10  \tNetwork Unreachable\r\n"), std::string::npos) << output.Text();
}

TEST_F(TraceNetTest, RawBackEndsFindTheSameHops)
{
    for (int backEnd : {1, 2}) {
        SCOPED_TRACE(backEnd);
        Trace((*net)["TARGET_ADDR"], backEnd);
        EXPECT_EQ(RawHops(), (Hops{{1, "198.51.100.2"}, {2, "*"}, {3, "198.51.100.10"}, {4, "203.0.113.10"}}))
            << output.Text();
        EXPECT_EQ(Last(), "host reached");
        // The raw variant sends only the caption refreshes.
        for (const auto& m : page.Messages())
            EXPECT_EQ(m.msg, WM_TOOL_STATE);
        output.Clear();
    }
}

TEST_F(TraceNetTest, RawTraceStopsAtDestinationUnreachableAndBelowTheCount)
{
    Trace((*net)["UNREACHABLE_ADDR"], 1);
    EXPECT_NE(output.Text().find(" 4 198.51.100.10: (DestUnrchbl)\r\n"), std::string::npos) << output.Text();
    EXPECT_EQ(Last(), "not reached");
    output.Clear();
    Trace((*net)["SILENT_ADDR"], 2, 5, 300);
    EXPECT_EQ(RawHops(), (Hops{{1, "198.51.100.2"}, {2, "*"}, {3, "198.51.100.10"}, {4, "*"}}))
        << "count 5 probes TTL 1 to 4\n" << output.Text();
}

// Outgoing IPv4 packets on the prober's interface, as they go on the wire.
class WireCapture final {
public:
    explicit WireCapture(const std::string& ifName)
    {
        // Only a tap on every protocol sees what the host sends as well.
        m_socket = socket(AF_PACKET, SOCK_DGRAM | SOCK_CLOEXEC, htons(ETH_P_ALL));
        sockaddr_ll where{};
        where.sll_family = AF_PACKET;
        where.sll_protocol = htons(ETH_P_ALL);
        where.sll_ifindex = static_cast<int>(if_nametoindex(ifName.c_str()));
        if (m_socket >= 0)
            bind(m_socket, reinterpret_cast<sockaddr*>(&where), sizeof where);
    }
    ~WireCapture() { if (m_socket >= 0) close(m_socket); }
    bool Ok() const { return m_socket >= 0; }
    std::vector<std::vector<uint8_t>> Drain()
    {
        std::vector<std::vector<uint8_t>> packets;
        for (int i = 0; i < 1000; ++i) {
            std::vector<uint8_t> p(2048);
            ssize_t n = recv(m_socket, p.data(), p.size(), MSG_DONTWAIT);
            if (n <= 0)
                break;
            p.resize(static_cast<size_t>(n));
            packets.push_back(std::move(p));
        }
        return packets;
    }

private:
    int m_socket = -1;
};

// Echo requests among captured packets, sent from `source` (dotted).
std::vector<std::vector<uint8_t>> OutgoingEchoes(const std::vector<std::vector<uint8_t>>& packets, const std::string& source)
{
    const in_addr from = test::Address(source);
    std::vector<std::vector<uint8_t>> echoes;
    for (const auto& p : packets) {
        size_t ihl = p.empty() ? 0 : (p[0] & 0x0Fu) * 4;
        if (p.size() >= ihl + 8 && ihl >= 20 && (p[0] >> 4) == 4 && p[9] == IPPROTO_ICMP && p[ihl] == 8 &&
            std::memcmp(&p[12], &from, 4) == 0)
            echoes.push_back(p);
    }
    return echoes;
}

void ExpectSourceRouteOnTheWire(const std::vector<std::vector<uint8_t>>& echoes)
{
    bool found = false;
    for (const auto& p : echoes) {
        if ((p[0] & 0x0Fu) * 4 <= 20)
            continue;
        found = true;
        EXPECT_EQ(p[20], 0x83);
        EXPECT_EQ(p[21], 15) << "two gateways and the target";
        // The first gateway is the packet's destination; the route holds the rest.
        EXPECT_EQ(std::vector<uint8_t>(p.begin() + 16, p.begin() + 20), (std::vector<uint8_t>{198, 51, 100, 2}));
        EXPECT_EQ(std::vector<uint8_t>(p.begin() + 23, p.begin() + 27), (std::vector<uint8_t>{198, 51, 100, 6}));
        EXPECT_EQ(std::vector<uint8_t>(p.begin() + 27, p.begin() + 31), (std::vector<uint8_t>{203, 0, 113, 10}));
        break;
    }
    EXPECT_TRUE(found) << "no source-routed echo among " << echoes.size();
}

TEST_F(TraceNetTest, LooseSourceRouteOptionGoesOnTheWire)
{
    WireCapture capture((*net)["PROBER_IF"]);
    ASSERT_TRUE(capture.Ok());
    Trace("203.0.113.10,198.51.100.2,no-address,198.51.100.6", 0, 5, 300);
    EXPECT_EQ(output.Lines().at(0), "Tracing route to 203.0.113.10") << "only the host part is resolved";
    ExpectSourceRouteOnTheWire(OutgoingEchoes(capture.Drain(), (*net)["PROBER_ADDR"]));
}

TEST_F(TraceNetTest, LooseSourceRouteGoesThroughTheHelperToo)
{
    test::NetnsGuard second((*net)["LOCKED_PROBER_NS"]);
    ASSERT_TRUE(second.Ok());
    WireCapture capture((*net)["LOCKED_PROBER_IF"]);
    ASSERT_TRUE(capture.Ok());
    Trace("203.0.113.10,198.51.100.2,198.51.100.6", 0, 5, 300);
    ExpectSourceRouteOnTheWire(OutgoingEchoes(capture.Drain(), (*net)["LOCKED_PROBER_ADDR"]));
    // The answers come back source-routed, and are still ours.
    EXPECT_EQ(ServiceHops(), (Hops{{1, "198.51.100.18"}, {2, "*"}, {3, "198.51.100.10"}, {4, "203.0.113.10"}}))
        << output.Text();
    EXPECT_EQ(Last(), "host reached");
}

// The ICMP identifier of the echo reply the raw trace dumped: its probes carry it.
std::optional<uint16_t> EchoReplyIdentifier(const std::vector<std::string>& dumps)
{
    std::regex reply(R"(^\[icmphdr\] T:00 C:00 S:[0-9a-f]{4} I:([0-9a-f]{4}) .*)");
    std::smatch m;
    for (const auto& line : dumps)
        if (std::regex_match(line, m, reply))
            return static_cast<uint16_t>(std::stoul(m[1], nullptr, 16));
    return std::nullopt;
}

TEST_F(TraceNetTest, RawProbesOnTheWire)
{
    // Back-end 1 writes its own header without DF; back-end 2's raw ICMP socket sets it.
    struct Case { int backEnd; uint8_t fragmentByte; } cases[] = {{1, 0x00}, {2, 0x40}};
    const std::string text = "Vigilo - A Network Monitoring Tool's Ping Data ";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.backEnd);
        WireCapture capture((*net)["PROBER_IF"]);
        ASSERT_TRUE(capture.Ok());
        Trace((*net)["TARGET_ADDR"], c.backEnd, 5, 300);
        auto identifier = EchoReplyIdentifier(diagnostics.Lines());
        ASSERT_TRUE(identifier) << diagnostics.Text();
        // Other tests may probe from the same namespace meanwhile: keep ours.
        std::vector<std::vector<uint8_t>> echoes;
        for (auto& p : OutgoingEchoes(capture.Drain(), (*net)["PROBER_ADDR"])) {
            uint16_t id;
            std::memcpy(&id, &p[((p[0] & 0x0Fu) * 4) + 4], 2);
            if (id == *identifier)
                echoes.push_back(std::move(p));
        }
        ASSERT_EQ(echoes.size(), 4u) << output.Text();
        for (size_t i = 0; i < echoes.size(); ++i) {
            const auto& p = echoes[i];
            EXPECT_EQ(p[0], 0x45) << "no IP options";
            EXPECT_EQ(p[1], 0) << "type of service";
            EXPECT_EQ(p[6], c.fragmentByte);
            EXPECT_EQ(p[8], i + 1) << "time-to-live is the hop";
            ASSERT_EQ(p.size(), 20u + 8 + 58);
            std::string data(p.begin() + 28, p.end());
            EXPECT_EQ(data.substr(4, text.size() - 4), text.substr(4)) << "payload text behind the tick stamp";
            EXPECT_EQ(data.substr(text.size()), std::string(58 - text.size(), '\0'));
        }
        output.Clear();
        diagnostics.Clear();
    }
}

TEST_F(TraceNetTest, SameHopsAsTheSystemTraceroute)
{
    Trace((*net)["TARGET_ADDR"], 0);
    std::string out;
    int rc = test::RunCommand("ip netns exec " + (*net)["PROBER_NS"] + " traceroute -I -n -q 1 -w 1 -m 8 " +
                                  (*net)["TARGET_ADDR"], out);
    if (rc == 127)
        GTEST_SKIP() << "traceroute is not installed";
    ASSERT_EQ(rc, 0) << out;
    Hops system;
    std::regex hop(R"(^\s*(\d+)\s+([0-9.]+|\*).*)");
    std::smatch m;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (std::regex_match(line, m, hop))
            system.emplace_back(std::stoi(m[1]), m[2]);
    EXPECT_EQ(ServiceHops(), system) << out;
}

} // namespace
} // namespace corvane
