// Stop while a trace on the raw back-end looks up a hop's name from a name
// server that never answers: the lookup must not hold the job. Runs in a
// namespace of its own whose resolver asks such a server.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <thread>
#include "SilentNameServer.h"
#include "TestSupport.h"
#include "TraceWorker.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(TraceNameStop, RawBackEndEndsSoonWhileAHopNameIsLookedUp)
{
    if (!std::getenv("CORVANE_SILENT_DNS_NS"))
        GTEST_SKIP() << "needs root: runs in a namespace of its own";
    test::SilentNameServer server;
    ASSERT_TRUE(server.Bound());
    test::RecordingWindow page{false};
    test::CapturedOutput output;
    RunStatePtr state = MakeRunState(kRunBusy);
    EchoJob job;
    job.lineWindow = output.Handle();
    job.outputWindow = output.Handle();
    job.pageWindow = page.Handle();
    job.hostText = "127.0.55.9";   // answers at once; its name is in no hosts file
    job.timeout = 2000;
    job.count = 8;
    job.probeSize = 50;
    job.runState = state;
    job.backEnd = 1;
    job.resolveNames = 1;
    ASSERT_TRUE(StartTraceJob(job)) << output.Text();
    std::this_thread::sleep_for(700ms);   // the first hop answered; its name is being looked up
    const auto stopAt = Clock::now();
    state->store(kRunStop);
    ASSERT_TRUE(test::WaitIdle(state, 60s));
    // The name server would hold a plain lookup for 30 s.
    EXPECT_LT(Clock::now() - stopAt, 5s) << output.Text();
}

} // namespace
} // namespace corvane
