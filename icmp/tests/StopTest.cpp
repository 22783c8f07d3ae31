// Stop during an echo that nobody answers: the echo gives up within a
// fraction of a second instead of running to its (long) time-out. The
// silent address of the icmpnet fixture drops every echo.
#include <gtest/gtest.h>
#include <chrono>
#include <future>
#include <thread>
#include "EchoEngine.h"
#include "EchoPayload.h"
#include "IcmpService.h"
#include "TestSupport.h"
#include "TraceWorker.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::CapturedOutput;
using test::RecordingWindow;

// Every echo here waits 30 s for an answer that never comes; a stop that
// waited for that would take far longer than this generous bound.
constexpr int kLongTimeoutMs = 30000;
constexpr auto kGenerous = 5s;

class StopDuringEcho : public ::testing::Test {
protected:
    void SetUp() override
    {
        net = test::LoadTestNet();
        if (!net || !test::IsRoot())
            GTEST_SKIP() << "needs root and the icmpnet fixture";
        inside = std::make_unique<test::NetnsGuard>((*net)["PROBER_NS"]);
        ASSERT_TRUE(inside->Ok());
        ASSERT_TRUE(LoadIcmpService());
    }

    // Waits (bounded) until the page has had `count` messages `msg`.
    bool SawMessage(unsigned msg, size_t count = 1)
    {
        for (auto until = Clock::now() + 20s; Clock::now() < until; std::this_thread::sleep_for(10ms))
            if (page.Of(msg).size() >= count)
                return true;
        return false;
    }

    // Requests a stop a little after the echo started; how long until idle.
    Clock::duration StopAndWait()
    {
        std::this_thread::sleep_for(300ms);   // the echo is waiting for its answer now
        const auto stopAt = Clock::now();
        state->store(kRunStop);
        EXPECT_TRUE(test::WaitIdle(state, 60s));
        return Clock::now() - stopAt;
    }

    // A trace of the silent address, each echo waiting kLongTimeoutMs.
    EchoJob SilentTrace(RecordingWindow& tracePage, int backEnd)
    {
        EchoJob job;
        job.lineWindow = output.Handle();
        job.outputWindow = output.Handle();
        job.statusWindow = status.Handle();
        job.pageWindow = tracePage.Handle();
        job.hostText = (*net)["SILENT_ADDR"];
        job.timeout = kLongTimeoutMs;
        job.count = 30;
        job.probeSize = 50;
        job.runState = state;
        job.backEnd = backEnd;
        return job;
    }

    std::optional<test::TestNet> net;
    std::unique_ptr<test::NetnsGuard> inside;
    RecordingWindow page{true};
    RecordingWindow status{true};
    CapturedOutput output;
    RunStatePtr state = MakeRunState(kRunBusy);
};

TEST_F(StopDuringEcho, ServiceEchoGivesUpSoon)
{
    auto service = IcmpCreateFile();
    ASSERT_TRUE(service);
    service->StopWhen(state);
    auto data = BuildEchoData(56);
    std::vector<uint8_t> buffer(112);
    auto echo = std::async(std::launch::async, [&] {
        EchoReply reply;
        const unsigned answers =
            IcmpSendEcho(*service, test::Address((*net)["SILENT_ADDR"]), data, nullptr, reply, buffer, kLongTimeoutMs);
        return std::make_pair(answers, LastSocketError());
    });
    std::this_thread::sleep_for(300ms);
    const auto stopAt = Clock::now();
    state->store(kRunStop);
    ASSERT_EQ(echo.wait_for(kGenerous), std::future_status::ready) << "the echo ran on to its time-out";
    EXPECT_LT(Clock::now() - stopAt, kGenerous);
    const auto [answers, error] = echo.get();
    EXPECT_EQ(answers, 0u);
    EXPECT_EQ(error, kEchoTimedOut);
}

TEST_F(StopDuringEcho, PingEndsSoonWithoutCountingTheEchoItCut)
{
    ASSERT_TRUE(StartPingJob((*net)["SILENT_ADDR"], 56, 5, kLongTimeoutMs, status.Handle(), output.Handle(), 0,
                             page.Handle(), state, 0, 0));
    ASSERT_TRUE(SawMessage(WM_TOOL_STEP));
    EXPECT_LT(StopAndWait(), kGenerous);
    EXPECT_TRUE(page.Of(WM_TOOL_RESULT).empty()) << "the echo cut short is no result";
    auto lines = output.Lines();
    ASSERT_EQ(lines.size(), 2u) << output.Text();
    EXPECT_EQ(lines[0], "0 packets sent; 0 packets received; 0% lost.");
    auto end = page.Of(WM_TOOL_JOB).back();
    EXPECT_EQ(end.wParam, 255u);
    EXPECT_EQ(end.lParam, 0);
}

TEST_F(StopDuringEcho, TraceRouteEndsSoon)
{
    RecordingWindow tracePage{false};
    ASSERT_TRUE(StartTraceJob(SilentTrace(tracePage, 0))) << output.Text();
    std::this_thread::sleep_for(300ms);   // in the first echo, straight to the target
    EXPECT_LT(StopAndWait(), kGenerous);
    EXPECT_EQ(output.Text().find("Timed out"), std::string::npos) << "the echo cut short is not reported\n"
                                                                  << output.Text();
    EXPECT_NE(output.Text().find("not reached"), std::string::npos) << output.Text();
}

} // namespace
} // namespace corvane

namespace corvane {
namespace {

// The raw back-ends wait in the helper: Stop ends that wait too.
class StopDuringRawEcho : public StopDuringEcho, public ::testing::WithParamInterface<int> {};

TEST_P(StopDuringRawEcho, PingThroughTheHelperEndsSoon)
{
    ASSERT_TRUE(StartPingJob((*net)["SILENT_ADDR"], 56, 5, kLongTimeoutMs, status.Handle(), output.Handle(), 0,
                             page.Handle(), state, GetParam(), 0));
    ASSERT_TRUE(SawMessage(WM_TOOL_STEP));
    EXPECT_LT(StopAndWait(), kGenerous);
}

TEST_P(StopDuringRawEcho, TraceThroughTheHelperEndsSoon)
{
    RecordingWindow tracePage{false};
    ASSERT_TRUE(StartTraceJob(SilentTrace(tracePage, GetParam()))) << output.Text();
    EXPECT_LT(StopAndWait(), kGenerous) << output.Text();
}

INSTANTIATE_TEST_SUITE_P(BackEnds, StopDuringRawEcho, ::testing::Values(1, 2));

} // namespace
} // namespace corvane
