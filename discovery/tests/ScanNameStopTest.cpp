// Stop while Scan looks up a live host's name from a name server that never
// answers: the lookup must not hold the sweep. Runs in a namespace of its own
// whose resolver asks such a server.
#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>
#include "LoopDispatcher.h"
#include "ScanModel.h"
#include "SilentNameServer.h"
#include "platform/Worker.h"

namespace corvane::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(ScanNameStop, StopEndsTheSweepWhileANameIsLookedUp)
{
    if (!std::getenv("CORVANE_SILENT_DNS_NS"))
        GTEST_SKIP() << "needs root: runs in a namespace of its own";
    SilentNameServer server;
    ASSERT_TRUE(server.Bound());
    MemoryProfile profile;
    LoopDispatcher loop;
    AppContext app{profile};
    app.timers = &loop.Timers();
    {
        ScanModel model(app);
        model.Initialise();
        // Answers its echo at once; its name is in no hosts file.
        const std::pair<const char*, const char*> fields[] = {
            {"start", "127.0.55.9"}, {"end", "55.9"}, {"resolve", "1"}, {"allip", "1"}};
        for (const auto& [name, value] : fields)
            model.Options().SetText(name, value);
        ASSERT_TRUE(model.StartOrStop());
        // The echo is answered at once; then the name is being looked up.
        for (const auto until = Clock::now() + 1500ms; Clock::now() < until;)
            loop.RunFor(20ms);
        ASSERT_TRUE(model.JobRunning()) << model.StatusText();
        const auto stopAt = Clock::now();
        model.RequestStop();
        while (model.JobRunning() && Clock::now() - stopAt < 60s)
            loop.RunFor(20ms);
        // The name server would hold a plain lookup for 30 s.
        EXPECT_LT(Clock::now() - stopAt, 5s) << model.StatusText();
    }
    EXPECT_TRUE(WaitForWorkers(10s, [&loop] { loop.RunFor(10ms); }));
}

} // namespace
} // namespace corvane::test
