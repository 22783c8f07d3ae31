// The HTML fetch against small servers of our own on 127.0.52.13: the exact
// request, escaping of what a server sends, a refused connection, a server
// that is no TLS server, and Stop within a second at every wait — the
// connect, a silent server, and a TLS handshake the server never answers.
#include <gtest/gtest.h>

#include <thread>
#include "HtmlFetch.h"
#include "TextFixtures.h"

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kAddr = "127.0.52.13";

HtmlJob Job(JobHarness& h, uint16_t port, bool https = false, HtmlDisplay display = HtmlDisplay::Raw)
{
    HtmlJob job;
    job.page = h.Page();
    job.output = h.Output();
    job.hostText = std::string(kAddr) + ":" + std::to_string(port);
    job.path = "/page";
    job.https = https;
    job.display = display;
    job.runState = h.State();
    job.socket = h.Socket();
    return job;
}

TextJobResult RunFetch(JobHarness& h, const HtmlJob& job)
{
    h.State()->store(kRunBusy);
    return RunHtmlJob(job);
}

TEST(HtmlHostile, TheRequestIsTheGetWithAHostHeader)
{
    std::string request;
    TextServer server(
        [&](Peer& p) {
            for (std::string line = p.ReadLine(); !line.empty() && line != "\r\n"; line = p.ReadLine())
                request += line;
            p.Send("HTTP/1.0 200 OK\r\n\r\nhello");
        },
        kAddr);
    JobHarness h;
    EXPECT_EQ(RunFetch(h, Job(h, server.Port())), kJobAnswered);
    EXPECT_EQ(request, "GET /page HTTP/1.0\r\nHost: " + std::string(kAddr) + ":" + std::to_string(server.Port()) +
                           "\r\nAccept: */*\r\nUser-Agent: Halvorn_Vigilo/3.6\r\n");
    EXPECT_EQ(h.Text(), "HTTP/1.0 200 OK\r\n\r\nhello\r\n");
    EXPECT_EQ(h.Notices(), EndedWith(kJobAnswered));
}

TEST(HtmlHostile, WhatAServerSendsIsShownEscaped)
{
    struct Case { const char* what; std::string sent; HtmlDisplay display; std::string shown; } cases[] = {
        {"a terminal title and a bell", "\x1b]0;owned\x07<b>x</b>", HtmlDisplay::Formatted,
         "<27>]0;owned<7>\r\n<b>x</b>\r\n"},
        {"a right-to-left override", "a\xe2\x80\xae" "b", HtmlDisplay::Raw, "a<8238>b\r\n"},
        {"a NUL ends the read's text", std::string("ok\0<script>", 11), HtmlDisplay::Raw, "ok\r\n"},
    };
    for (const auto& c : cases) {
        TextServer server([&](Peer& p) { p.Send(c.sent); }, kAddr);
        JobHarness h;
        EXPECT_EQ(RunFetch(h, Job(h, server.Port(), false, c.display)), kJobAnswered) << c.what;
        EXPECT_EQ(h.Text(), c.shown) << c.what;
    }
}

TEST(HtmlHostile, ARefusedConnectionShowsOnlyALineEnd)
{
    uint16_t port = 0;
    {
        TextServer gone([](Peer&) {}, kAddr);
        port = gone.Port();
    }
    JobHarness h;
    EXPECT_EQ(RunFetch(h, Job(h, port)), kJobFailed);
    EXPECT_EQ(h.Text(), "\r\n");
    EXPECT_EQ(h.Notices(), EndedWith(kJobFailed));
}

// A server that takes the request and closes a while later sent nothing:
// the status names no error a wait left behind.
TEST(HtmlHostile, AServerThatClosesWithoutAnswerIsNothingReceived)
{
    TextServer server(
        [](Peer& p) {
            for (std::string line = p.ReadLine(); !line.empty() && line != "\r\n"; line = p.ReadLine()) {
            }
            std::this_thread::sleep_for(1500ms);   // then closes, the request read
        },
        kAddr);
    JobHarness h;
    StatusRecorder status;
    HtmlJob job = Job(h, server.Port());
    job.status = status.Window();
    EXPECT_EQ(RunFetch(h, job), kJobFailed);
    EXPECT_EQ(status.Last(), "Nothing received (0)");
}

TEST(HtmlHostile, AServerThatSpeaksNoTlsGetsOneLineSayingWhy)
{
    TextServer server(
        [](Peer& p) {
            p.Send("HTTP/1.0 400 Bad Request\r\n\r\n\x01\x02garbage");
            p.WaitForClose(2000);
        },
        kAddr);
    JobHarness h;
    EXPECT_EQ(RunFetch(h, Job(h, server.Port(), true)), kJobFailed);
    EXPECT_TRUE(h.Text().starts_with("TLS handshake failed: ")) << h.Text();
    EXPECT_TRUE(h.Text().ends_with("\r\n\r\n")) << h.Text();
    EXPECT_EQ(h.Text().find("garbage"), std::string::npos) << "nothing of a failed handshake is shown as data";
}

// A handshake the server never answers fails when its one wait is over,
// and says so.
TEST(HtmlHostile, AHandshakeThatGetsNoAnswerSaysItTimedOut)
{
    TextServer silent([](Peer& p) { p.WaitForClose(5000); }, kAddr);
    JobHarness h;
    HtmlJob job = Job(h, silent.Port(), true);
    job.connectWaitMs = 600;
    EXPECT_EQ(RunFetch(h, job), kJobFailed);
    EXPECT_TRUE(h.Text().starts_with("TLS handshake failed: no answer within 600 ms")) << h.Text();
}

TEST(HtmlHostile, StopEndsTheFetchWithinASecondAtEveryWait)
{
    // A listener whose queue is full never completes the connect; the silent
    // server accepts and then says nothing, to a request or to a TLS hello.
    FullBacklog hole(kAddr);
    TextServer silent([](Peer& p) { p.WaitForClose(20000); }, kAddr);
    struct Case { const char* what; bool connects; bool https; bool cancelSocket; } cases[] = {
        {"connect, run state only", false, false, false},
        {"connect, socket cancelled", false, true, true},
        {"waiting for data", true, false, false},
        {"waiting for data, socket cancelled", true, false, true},
        {"TLS handshake, run state only", true, true, false},
        {"TLS handshake, socket cancelled", true, true, true},
    };
    for (const auto& c : cases) {
        JobHarness h;
        const int before = silent.Connections();
        ASSERT_TRUE(StartHtmlJob(Job(h, c.connects ? silent.Port() : hole.Port(), c.https))) << c.what;
        if (c.connects)
            ASSERT_TRUE(silent.WaitForConnections(before + 1)) << c.what;
        std::this_thread::sleep_for(300ms);   // the job is in its wait
        const auto stopped = std::chrono::steady_clock::now();
        h.Stop(c.cancelSocket);
        ASSERT_TRUE(h.WaitEnded(5s)) << c.what;
        EXPECT_LT(Since(stopped), 1000ms) << c.what;
        EXPECT_EQ(h.Text(), "\r\n") << c.what;
        EXPECT_EQ(h.Notices(), EndedWith(kJobCancelled)) << c.what;
    }
}

} // namespace
} // namespace corvane::test
