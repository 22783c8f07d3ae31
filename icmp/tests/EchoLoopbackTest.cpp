// Real echoes to 127.0.0.1 through every back-end, and ping jobs run by the
// real worker with a recording page.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include "EchoEngine.h"
#include "EchoPayload.h"
#include "IcmpService.h"
#include "TestSupport.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using test::CapturedOutput;
using test::RecordingWindow;

EchoJob LoopbackJob(int backEnd, uint32_t* rt, int32_t* status)
{
    EchoJob job;
    job.target.sin_family = AF_INET;
    job.target.sin_addr = test::Address("127.0.0.1");
    job.timeout = 2000;
    job.dataSize = 56;
    job.backEnd = backEnd;
    job.roundTripResult = rt;
    job.statusResult = status;
    return job;
}

TEST(EchoOnce, ServiceAnswersOnLoopback)
{
    if (!LoadIcmpService())
        GTEST_SKIP() << "no ping socket and no raw socket here: " << IcmpServiceUnavailableReason();
    uint32_t rt = 12345;
    int32_t status = 12345;
    auto job = LoopbackJob(0, &rt, &status);
    EXPECT_EQ(EchoOnce(job), 0);
    EXPECT_EQ(status, 0);
    EXPECT_LT(rt, 2000u);
}

TEST(EchoOnce, RawBackEndsAnswerOrReportTheSocketError)
{
    for (int backEnd : {1, 2}) {
        uint32_t rt = 0;
        int32_t status = 0;
        auto job = LoopbackJob(backEnd, &rt, &status);
        int result = EchoOnce(job);
        if (test::IsRoot())
            EXPECT_EQ(result, 0) << "back-end " << backEnd;
        else
            EXPECT_EQ(result, WSAEACCES) << "back-end " << backEnd;
        EXPECT_EQ(status, result);
    }
}

TEST(EchoOnce, ServiceReplyCarriesTheDataBack)
{
    auto service = IcmpCreateFile();
    if (!service)
        GTEST_SKIP() << "no ICMP service here";
    auto data = BuildEchoData(100);
    std::vector<uint8_t> buffer(200);
    EchoReply reply;
    ASSERT_EQ(IcmpSendEcho(*service, test::Address("127.0.0.1"), data, nullptr, reply, buffer, 2000), 1u);
    EXPECT_EQ(reply.status, 0);
    EXPECT_EQ(DottedAddress(reply.address), "127.0.0.1");
    ASSERT_EQ(reply.dataSize, 100);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), reply.data));
    EXPECT_EQ(reply.options.ttl, 64);
    // A second echo on the same handle gets its own answer, not a leftover.
    ASSERT_EQ(IcmpSendEcho(*service, test::Address("127.0.0.1"), data, nullptr, reply, buffer, 2000), 1u);
    EXPECT_EQ(reply.status, 0);
}

TEST(EchoOnce, ConcurrentJobsNeverSeeEachOthersReplies)
{
    if (!LoadIcmpService())
        GTEST_SKIP() << "no ICMP service here";
    std::vector<int> backEnds{0, 0, 0, 0};
    if (test::IsRoot())
        backEnds.insert(backEnds.end(), {1, 1, 2, 2});
    std::mutex mutex;
    std::vector<std::string> failures;
    std::vector<std::thread> threads;
    for (int backEnd : backEnds)
        threads.emplace_back([&, backEnd] {
            for (int i = 0; i < 25; ++i) {
                uint32_t rt = 0;
                int32_t status = 0;
                auto job = LoopbackJob(backEnd, &rt, &status);
                if (const int result = EchoOnce(job); result != 0) {
                    std::lock_guard lock(mutex);
                    failures.push_back("back-end " + std::to_string(backEnd) + " echo " + std::to_string(i)
                                       + ": status " + std::to_string(result));
                }
            }
        });
    for (auto& t : threads)
        t.join();
    for (const auto& f : failures)
        ADD_FAILURE() << f;
}

TEST(EchoOnce, PingSocketIsUsedWhereThePingGroupAllowsIt)
{
    auto net = test::LoadTestNet();
    if (!net || !test::IsRoot())
        GTEST_SKIP() << "needs the icmpnet fixture (root)";
    test::NetnsGuard inside((*net)["ISOLATED_NS"]);
    ASSERT_TRUE(inside.Ok());
    auto service = IcmpCreateFile();
    ASSERT_TRUE(service);
    EXPECT_FALSE(service->UsesRawSocket());
    std::vector<uint8_t> data = BuildEchoData(56), buffer(112);
    EchoReply reply;
    ASSERT_EQ(IcmpSendEcho(*service, test::Address("127.0.0.1"), data, nullptr, reply, buffer, 2000), 1u);
    EXPECT_EQ(reply.status, 0);
    EXPECT_EQ(reply.dataSize, 56);
}

class PingJobTest : public ::testing::Test {
protected:
    bool Start(const std::string& host, int size, int count, int timeout, int delay, int backEnd = 0)
    {
        state->store(kRunBusy);
        return StartPingJob(host, size, count, timeout, status.Handle(), output.Handle(), 0, page.Handle(),
                            state, backEnd, delay);
    }
    RecordingWindow page{true};
    RecordingWindow status{true};
    CapturedOutput output;
    RunStatePtr state = MakeRunState(kRunBusy);
};

TEST_F(PingJobTest, LoopbackRunGivesLinesNoticesAndStatistics)
{
    if (!LoadIcmpService())
        GTEST_SKIP() << "no ICMP service here";
    ASSERT_TRUE(Start("127.0.0.1", 10, 3, 100, 0));
    ASSERT_TRUE(test::WaitIdle(state));
    auto lines = output.Lines();
    ASSERT_EQ(lines.size(), 5u) << output.Text();
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(lines[s - 1].rfind("ping 127.0.0.1          packet " + std::to_string(s), 0), 0u) << lines[s - 1];
        EXPECT_NE(lines[s - 1].find("ms.  successful"), std::string::npos) << lines[s - 1];
    }
    EXPECT_EQ(lines[3], "3 packets sent; 3 packets received; 0% lost.");
    EXPECT_EQ(lines[4].rfind("Round trip times (ms): Minimum: ", 0), 0u);

    auto msgs = page.Messages();
    ASSERT_GE(msgs.size(), 2u + 3 * 2 + 2);
    EXPECT_EQ(msgs.front().msg, WM_TOOL_STATE);
    EXPECT_EQ(msgs[1].msg, WM_TOOL_JOB);
    EXPECT_EQ(msgs[1].wParam, 0u);
    auto results = page.Of(WM_TOOL_RESULT);
    ASSERT_EQ(results.size(), 3u);
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].status, 0);
        EXPECT_EQ(results[i].address, "127.0.0.1");
        EXPECT_EQ(results[i].dataSize, 28) << "size 10 is raised to 28";
        EXPECT_EQ(results[i].lParam, static_cast<LPARAM>(((i + 1) << 16) | (i + 1)));
    }
    EXPECT_EQ(page.Of(WM_TOOL_STEP).size(), 3u);
    auto end = msgs[msgs.size() - 2];
    EXPECT_EQ(end.msg, WM_TOOL_JOB);
    EXPECT_EQ(end.wParam, 255u);
    EXPECT_EQ(end.lParam, (3 << 16) | 3);
    EXPECT_EQ(msgs.back().msg, WM_TOOL_STATE);
    auto texts = status.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().rfind("3 packets sent; 3 packets received; 0% lost.\r\n", 0), 0u);
}

TEST_F(PingJobTest, StopDuringALongDelayEndsSoonWithTheStatisticsSoFar)
{
    if (!LoadIcmpService())
        GTEST_SKIP() << "no ICMP service here";
    ASSERT_TRUE(Start("127.0.0.1", 56, 5, 1000, 30));
    auto until = std::chrono::steady_clock::now() + 20s;
    while (page.Of(WM_TOOL_RESULT).empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(page.Of(WM_TOOL_RESULT).size(), 1u);
    auto stopAt = std::chrono::steady_clock::now();
    state->store(kRunStop);
    ASSERT_TRUE(test::WaitIdle(state, 20s));
    EXPECT_LT(std::chrono::steady_clock::now() - stopAt, 5s) << "generous: the delay is 30 s";
    auto lines = output.Lines();
    ASSERT_EQ(lines.size(), 3u) << output.Text();
    EXPECT_EQ(lines[1], "1 packets sent; 1 packets received; 0% lost.");
    auto end = page.Of(WM_TOOL_JOB).back();
    EXPECT_EQ(end.wParam, 255u);
    EXPECT_EQ(end.lParam, (1 << 16) | 1);
}

TEST_F(PingJobTest, HostThatDoesNotResolveStaysIdleWithTheReason)
{
    auto net = test::LoadTestNet();
    if (!net || !test::IsRoot())
        GTEST_SKIP() << "needs the icmpnet fixture: a name lookup must not leave this machine";
    test::NetnsGuard inside((*net)["ISOLATED_NS"]);
    ASSERT_TRUE(inside.Ok());
    // The lookup runs on the job's thread; a failure ends the job with the reason.
    EXPECT_TRUE(Start("no-such-host.invalid", 56, 1, 1000, 0));
    for (int i = 0; i < 100 && state->load() != kRunIdle; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(state->load(), kRunIdle);
    auto texts = status.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "looking up no-such-host.invalid");
    EXPECT_EQ(texts[1], "Failed to resolve name no-such-host.invalid");
    ASSERT_EQ(page.Messages().size(), 1u);
    EXPECT_EQ(page.Messages()[0].msg, WM_TOOL_STATE) << "no job notices: nothing was sent";
    EXPECT_EQ(output.Text(), "Failed to resolve name no-such-host.invalid\r\n");
}

} // namespace
} // namespace corvane
