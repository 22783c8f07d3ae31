// The HTML page's rules as tables: URL to host text, path and scheme; host
// text to host and port; the request with its Host header; the raw and
// formatted display.
#include <gtest/gtest.h>
#include "HtmlDisplay.h"
#include "HttpUrl.h"

namespace corvane {
namespace {

TEST(HttpUrlRules, TheUrlGivesHostTextPathAndScheme)
{
    struct Case { const char* url; bool valid; const char* hostText; const char* path; bool https; } cases[] = {
        {"http://host.example/", true, "host.example", "/", false},
        {"host.example:8080/a/b", true, "host.example:8080", "/a/b", false},
        {"HTTP://host.example/x", true, "host.example", "/x", false},
        {"https://host.example/", true, "host.example:443", "/", true},
        {"HTTPS://host.example:8443/s", true, "host.example:8443:443", "/s", true},
        {"ftp://host.example/f", true, "host.example", "/f", false},   // any "//" starts the host
        {"host.example:abc/", true, "host.example:abc", "/", false},
        {"http://host.example", false, "", "", false},
        {"", false, "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto parsed = ParseHttpUrl(c.url);
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->hostText, c.hostText);
        EXPECT_EQ(parsed->path, c.path);
        EXPECT_EQ(parsed->https, c.https);
    }
}

TEST(HttpUrlRules, AVeryLongHostIsCutAndTheUrlReadToItsLimit)
{
    const std::string longHost(300, 'h');
    const auto parsed = ParseHttpUrl("http://" + longHost + "/p");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->hostText, std::string(kHostTextMax, 'h'));
    const auto longPath = ParseHttpUrl("http://h/" + std::string(600, 'p'));
    ASSERT_TRUE(longPath);
    EXPECT_EQ(longPath->path.size(), kUrlMax - 8);
}

TEST(HttpUrlRules, TheHostTextGivesHostAndPort)
{
    struct Case { const char* hostText; const char* host; uint16_t port; } cases[] = {
        {"host.example", "host.example", 80},
        {"host.example:8080", "host.example", 8080},
        {"host.example:443", "host.example", 443},
        {"host.example:8443:443", "host.example", 8443},   // the typed port wins
        {"host.example:abc", "host.example", 80},
        {"host.example:0", "host.example", 80},
        {"host.example:12x", "host.example", 12},
        {"host.example:99999", "host.example", 80},        // no port has that number
        {"host.example:abc:443", "host.example", 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hostText);
        const HostPort t = SplitHostPort(c.hostText);
        EXPECT_EQ(t.host, c.host);
        EXPECT_EQ(t.port, c.port);
    }
}

TEST(HttpUrlRules, TheRequestNamesItsHostWithAPortOnlyWhenNotTheSchemes)
{
    struct Case { const char* host; uint16_t port; bool https; const char* header; } cases[] = {
        {"a.example", 80, false, "a.example"},
        {"a.example", 8080, false, "a.example:8080"},
        {"a.example", 443, true, "a.example"},
        {"a.example", 80, true, "a.example:80"},
        {"a.example", 443, false, "a.example:443"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HostHeaderValue({c.host, c.port}, c.https), c.header) << c.host << ":" << c.port;
    EXPECT_EQ(HttpRequest("/a/b", "a.example:8080"),
              "GET /a/b HTTP/1.0\r\nHost: a.example:8080\r\nAccept: */*\r\nUser-Agent: Halvorn_Vigilo/3.6\r\n\r\n");
}

TEST(HtmlDisplayRules, ReadsShownRawAndFormatted)
{
    struct Case { const char* what; std::string chunk; HtmlDisplay display; const char* shown; } cases[] = {
        {"formatted: three lines", "a<b>c</b><i>", HtmlDisplay::Formatted, "a\r\n<b>c</b>\r\n<i>"},
        {"raw: as it came", "a<b>c</b><i>", HtmlDisplay::Raw, "a<b>c</b><i>"},
        {"a tag first starts no piece", "<p>x", HtmlDisplay::Formatted, "<p>x"},
        {"a piece ending in LF gets no more", "x\n<p>", HtmlDisplay::Formatted, "x\r\n<p>"},
        {"a lone < at the end is a piece", "x<", HtmlDisplay::Formatted, "x\r\n<"},
        {"header lines keep one line end", "HTTP/1.1 200 OK\r\nA: b\r\n\r\n", HtmlDisplay::Raw,
         "HTTP/1.1 200 OK\r\nA: b\r\n\r\n"},
        {"text up to the first NUL", std::string("ab\0<i>cd", 8), HtmlDisplay::Formatted, "ab"},
        {"controls are escaped, tabs kept", "\x1b[2J\t<b>\x07", HtmlDisplay::Formatted, "<27>[2J\t\r\n<b><7>"},
        {"a terminal's one-byte CSI", "x\x9b" "1m", HtmlDisplay::Raw, "x<155>1m"},
    };
    for (const auto& c : cases) {
        std::string carry;
        EXPECT_EQ(RenderChunk(c.chunk, c.display, &carry), c.shown) << c.what;
    }
}

TEST(HtmlDisplayRules, ACharacterCutBetweenTwoReadsIsJoined)
{
    std::string carry;
    std::string shown = RenderChunk("caf\xc3", HtmlDisplay::Formatted, &carry);
    shown += RenderChunk("\xa9 <p>", HtmlDisplay::Formatted, &carry);
    EXPECT_EQ(shown, "caf\xc3\xa9 \r\n<p>");
    EXPECT_TRUE(carry.empty());
}

} // namespace
} // namespace corvane
