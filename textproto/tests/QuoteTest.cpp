// Quote against small servers: escaping, the 512-character cut, Stop during
// the connect and during a long read, a refused connection.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include "platform/PageMessages.h"
#include "QuoteJob.h"
#include "TextFixtures.h"

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

QuoteJob Job(JobHarness& h, uint16_t port)
{
    QuoteJob job;
    job.page = h.Page();
    job.output = h.Output();
    job.server = "127.0.0.1";
    job.runState = h.State();
    job.socket = h.Socket();
    job.port = port;
    return job;
}

TextJobResult RunQuote(JobHarness& h, const QuoteJob& job)
{
    h.State()->store(kRunBusy);
    return RunQuoteJob(job);
}

TEST(Quote, ShowsTheQuoteEscapedThenALineEnd)
{
    struct Case {
        const char* what;
        std::string sent;
        std::string shown;
    } cases[] = {
        {"300-byte quote", std::string(149, 'q') + "\r\n" + std::string(149, 'r'),
         std::string(149, 'q') + "\r\n" + std::string(149, 'r') + "\r\n"},
        {"bare LF and a tab", "one\n\ttwo\n", "one\r\n<9>two\r\n\r\n"},
        {"longer than 512 in one read", std::string(600, 'x'), std::string(512, 'x') + "\r\n"},
        {"a NUL ends the read's text", std::string("ab\0cd", 5), "ab\r\n"},
    };
    for (const auto& c : cases) {
        TextServer server([&](Peer& p) { p.Send(c.sent); });
        JobHarness h;
        EXPECT_EQ(RunQuote(h, Job(h, server.Port())), kJobAnswered) << c.what;
        EXPECT_EQ(h.Text(), c.shown) << c.what;
        EXPECT_EQ(h.Notices(), EndedWith(kJobAnswered)) << c.what;
        EXPECT_EQ(h.State()->load(), kRunIdle);
    }
}

TEST(Quote, ARefusedConnectionShowsOnlyALineEnd)
{
    JobHarness h;
    EXPECT_EQ(RunQuote(h, Job(h, UnusedPort())), kJobFailed);
    EXPECT_EQ(h.Text(), "\r\n");
    EXPECT_EQ(h.Notices(), EndedWith(kJobFailed));
}

TEST(Quote, AFailedQueryEndsWithItsReasonInTheStatusLine)
{
    struct Case {
        const char* what;
        std::function<std::unique_ptr<TextServer>()> server;   // null: nothing listens
        TextJobResult result;
        const char* status;
    } cases[] = {
        {"refused", nullptr, kJobFailed, "Connect failed (10061)"},
        {"silent until the read gives up",
         [] { return std::make_unique<TextServer>([](Peer& p) { p.WaitForClose(10000); }); }, kJobFailed,
         "Timed out"},
        {"answered", [] { return std::make_unique<TextServer>([](Peer& p) { p.Send("quote"); }); }, kJobAnswered,
         "completed"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TextServer> server = c.server ? c.server() : nullptr;
        JobHarness h;
        StatusRecorder status;
        QuoteJob job = Job(h, server ? server->Port() : UnusedPort());
        job.status = status.Window();
        job.readWaitMs = 300;
        EXPECT_EQ(RunQuote(h, job), c.result) << c.what;
        EXPECT_EQ(status.Last(), c.status) << c.what;
    }
}

TEST(Quote, ATricklingServerIsReadToTheEnd)
{
    TextServer server([](Peer& p) { p.Trickle("ab\n", 300); });
    JobHarness h;
    EXPECT_EQ(RunQuote(h, Job(h, server.Port())), kJobAnswered);
    EXPECT_EQ(h.Text(), "ab\r\n\r\n");
}

TEST(Quote, AReadThatWaitsTooLongEndsTheQuote)
{
    // The page's jobs wait 20 s for each read; this case shortens the wait.
    EXPECT_EQ(QuoteJob{}.readWaitMs, 20000);
    TextServer server([](Peer& p) {
        p.Send("half a quote");
        p.WaitForClose(10000);
    });
    JobHarness h;
    QuoteJob job = Job(h, server.Port());
    job.readWaitMs = 600;
    EXPECT_EQ(RunQuote(h, job), kJobAnswered);
    EXPECT_EQ(h.Text(), "half a quote\r\n");
}

TEST(Quote, StopEndsTheJobWithinASecondAndShowsNothingMore)
{
    struct Case {
        const char* what;
        bool blackhole;
        bool cancelSocket;
    } cases[] = {
        {"connect, run state only", true, false},
        {"connect, socket cancelled", true, true},
        {"long read, run state only", false, false},
        {"long read, socket cancelled", false, true},
    };
    for (const auto& c : cases) {
        FullBacklog hole;
        TextServer server([](Peer& p) {
            p.Send("first part ");
            p.WaitForClose(30000);
        });
        JobHarness h;
        ASSERT_TRUE(StartQuoteJob(Job(h, c.blackhole ? hole.Port() : server.Port())));
        if (!c.blackhole)
            ASSERT_TRUE(WaitUntil([&] { return !h.Text().empty(); })) << c.what;
        else
            std::this_thread::sleep_for(300ms);
        const auto stopped = std::chrono::steady_clock::now();
        h.Stop(c.cancelSocket);
        ASSERT_TRUE(h.WaitEnded(5s)) << c.what;
        EXPECT_LT(Since(stopped), 1000ms) << c.what;
        EXPECT_EQ(h.Text(), c.blackhole ? "" : "first part ") << c.what;
        EXPECT_EQ(h.Notices(), EndedWith(kJobCancelled)) << c.what;
        EXPECT_EQ(h.State()->load(), kRunIdle);
    }
}

} // namespace
} // namespace corvane::test
