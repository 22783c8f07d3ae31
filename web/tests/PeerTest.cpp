// The HTML fetch against nginx in the web peer's namespace: name-based sites
// reached by the Host header, TLS with the server named (SNI) and checked
// against the test authority, the line about an untrusted certificate, and
// an unknown name; the Time monitor's query against inetd's time service.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>
#include <csignal>
#include <ctime>
#include "HtmlFetch.h"
#include "HttpUrl.h"
#include "StoppableWaits.h"
#include "TlsChannel.h"
#include "TextFixtures.h"
#include "TimeQuery.h"
#include "WebPeer.h"

namespace corvane::test {
namespace {

class WebPeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!InWebNamespace())
            GTEST_SKIP() << "needs the web peer's namespace (root)";
    }
    // The whole fetch of `url`, as the page would start it.
    std::string Fetch(const std::string& url, HtmlDisplay display, TextJobResult* result = nullptr)
    {
        const auto parsed = ParseHttpUrl(url);
        EXPECT_TRUE(parsed) << url;
        JobHarness h;
        HtmlJob job;
        job.page = h.Page();
        job.output = h.Output();
        job.hostText = parsed->hostText;
        job.path = parsed->path;
        job.https = parsed->https;
        job.display = display;
        job.runState = h.State();
        job.socket = h.Socket();
        h.State()->store(kRunBusy);
        const TextJobResult r = RunHtmlJob(job);
        if (result)
            *result = r;
        return h.Text();
    }
    static std::string Body(const std::string& text)
    {
        const size_t blank = text.find("\r\n\r\n");
        return blank == std::string::npos ? text : text.substr(blank + 4);
    }
};

TEST_F(WebPeerTest, TheHostHeaderReachesTheNamedSite)
{
    struct Case { const char* url; const char* body; } cases[] = {
        {"http://right.web.test/abc", "<html><body><h1>right site</h1><p>path /abc</p></body></html>\r\n\r\n"},
        {"http://127.0.52.1/abc", "<html><body><h1>wrong site</h1></body></html>\r\n\r\n"},
        {"right.web.test:8080/x", "Host=right.web.test:8080\r\n\r\n"},
    };
    for (const auto& c : cases) {
        TextJobResult result = kJobFailed;
        const std::string text = Fetch(c.url, HtmlDisplay::Raw, &result);
        EXPECT_EQ(result, kJobAnswered) << c.url;
        EXPECT_TRUE(text.starts_with("HTTP/1.1 200 OK\r\n")) << text;
        EXPECT_EQ(Body(text), c.body) << c.url;
    }
}

TEST_F(WebPeerTest, FormattedBreaksTheBodyBeforeEachOpeningTag)
{
    EXPECT_EQ(Body(Fetch("http://right.web.test/f", HtmlDisplay::Formatted)),
              "<html>\r\n<body>\r\n<h1>right site</h1>\r\n<p>path /f</p></body></html>\r\n\r\n");
}

TEST_F(WebPeerTest, HttpsNamesTheServerAndChecksItsCertificate)
{
    struct Case { const char* what; const char* url; const char* firstLine; const char* body; } cases[] = {
        {"named and trusted: no notice", "https://right.web.test/", "HTTP/1.1 200 OK",
         "<html>\r\n<b>secure right site</b>\r\n<i>right.web.test</i></html>\r\n\r\n"},
        {"another name gets the self-signed default", "https://other.web.test/",
         "Certificate not verified: self-signed certificate", "untrusted site\r\n\r\n"},
        {"an address names no server", "https://127.0.52.1/", "Certificate not verified: self-signed certificate",
         "untrusted site\r\n\r\n"},
    };
    for (const auto& c : cases) {
        TextJobResult result = kJobFailed;
        const std::string text = Fetch(c.url, HtmlDisplay::Formatted, &result);
        EXPECT_EQ(result, kJobAnswered) << c.what;
        EXPECT_EQ(text.substr(0, text.find("\r\n")), c.firstLine) << c.what;
        EXPECT_EQ(Body(text), c.body) << c.what;
    }
}

// Stop shuts the socket down under a secure channel: the next write fails
// with an error, where a plain write() would raise SIGPIPE and end the
// window program with it. Run in a child that keeps SIGPIPE's default.
TEST_F(WebPeerTest, ASecureChannelOnAStoppedSocketFailsWithoutABrokenPipeSignal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::signal(SIGPIPE, SIG_DFL);
            sockaddr_in server{};
            server.sin_family = AF_INET;
            server.sin_port = htons(443);
            ::inet_pton(AF_INET, kPeerAddr, &server.sin_addr);
            ScopedSocket sock(SOCK_STREAM);
            const JobStop noStop{};
            TlsChannel tls;
            if (!ConnectUnlessStopped(sock.Get(), server, 5000, noStop) || !SetNonBlocking(sock.Get(), true) ||
                !tls.Handshake(sock.Get(), "right.web.test", 5000, noStop))
                ::_exit(3);
            ::shutdown(sock.Get(), SHUT_RDWR);   // what Stop does to a job's socket
            const char request[] = "GET / HTTP/1.0\r\n\r\n";
            ::_exit(tls.Send(request, sizeof request - 1, 1000, noStop) ? 4 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(WebPeerTest, AnUnknownNameIsNotResolved)
{
    TextJobResult result = kJobAnswered;
    EXPECT_EQ(Fetch("http://nosuch.web.test/", HtmlDisplay::Raw, &result), "Name not resolved\r\n\r\n");
    EXPECT_EQ(result, kJobFailed);
}

TEST_F(WebPeerTest, TheTimeQueryReadsInetdsClock)
{
    const auto stop = MakeStopFlag();
    const TimeQueryResult ok = QueryTimeServer("time.web.test", stop);
    EXPECT_EQ(ok.status, 0);
    EXPECT_LE(std::abs(int64_t(ok.timeValue) - int64_t(std::time(nullptr))), 2);
    EXPECT_EQ(QueryTimeServer(kRefusingAddr, stop).status, kProbeConnectFailed);
    EXPECT_EQ(QueryTimeServer("nosuch.web.test", stop).status, kTimeNotResolved);
}

} // namespace
} // namespace corvane::test
