// The rules of the Finger and Whois requests, the received-text shaping, the
// built-in server lists and the host whois lookup's query clipping.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include "FingerJob.h"
#include "HostWhois.h"
#include "ReceivedText.h"
#include "ServerLists.h"
#include "WhoisJob.h"

namespace corvane {
namespace {

using namespace std::string_literals;

TEST(FingerRequest, SplitsAtTheFirstAt)
{
    struct Case {
        std::string input, host, line;
    } cases[] = {
        {"alice@host.example", "host.example", "alice\r\n"},
        {"host.example", "host.example", "\r\n"},      // the server's list of users
        {"@host.example", "host.example", "\r\n"},
        {"a@b@c", "b@c", "a\r\n"},
        {"alice@", "", "alice\r\n"},
        {std::string(300, 'u') + "@h", "h", std::string(kFingerQueryMax, 'u') + "\r\n"},
    };
    for (const auto& c : cases) {
        const FingerRequest r = ParseFingerString(c.input);
        EXPECT_EQ(r.host, c.host) << c.input;
        EXPECT_EQ(r.line, c.line) << c.input;
    }
}

TEST(WhoisRequest, IsTheSearchStringAndCrLf)
{
    EXPECT_EQ(WhoisRequestLine(""), "\r\n");
    EXPECT_EQ(WhoisRequestLine("corvane.example"), "corvane.example\r\n");
    EXPECT_EQ(WhoisRequestLine(std::string(400, 'x')), std::string(kWhoisQueryMax, 'x') + "\r\n");
}

TEST(ReceivedText, CutsAtNulAndNormalisesLineEnds)
{
    struct Case {
        const char* what;
        std::vector<std::string> reads;
        std::string shown;
    } cases[] = {
        {"bare LF", {"a\nb\n"}, "a\r\nb\r\n"},
        {"lone CR", {"a\rb\r\r"}, "a\r\nb\r\n\r\n"},
        {"CR LF stays", {"a\r\nb\r\n"}, "a\r\nb\r\n"},
        {"LF CR is two ends", {"a\n\rb"}, "a\r\n\r\nb"},
        {"NUL ends the read", {"ab\0cd\n"s, "ef\n"}, "abef\r\n"},
        {"CR LF split between reads", {"a\r", "\nb"}, "a\r\nb"},
        {"CR then text in the next read", {"a\r", "b"}, "a\r\nb"},
        {"CR at the very end", {"a\r"}, "a\r\n"},
        {"controls shown escaped, tabs kept", {"\a\t\x1b[2J"}, "<7>\t<27>[2J"},
        {"a character split between reads", {"caf\xc3", "\xa9\r\n"}, "caf\xc3\xa9\r\n"},
        {"bidi override escaped", {"a\xe2\x80\xae" "b"}, "a<8238>b"},
    };
    for (const auto& c : cases) {
        ReceivedTextShaper shaper;
        std::string shown;
        for (const auto& read : c.reads)
            shown += shaper.Shape(read);
        shown += shaper.Finish();
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

TEST(ServerLists, AddEachBuiltInServerOnceAfterTheHistory)
{
    const auto all = WithBuiltInServers({}, BuiltInWhoisServers());
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all.front(), kDefaultWhoisServer);
    const auto merged = WithBuiltInServers({"my.whois.example", "WHOIS.ARIN.NET"}, BuiltInWhoisServers());
    std::vector<std::string> want = {"my.whois.example", "WHOIS.ARIN.NET"};
    for (const auto& s : all)
        if (s != "whois.arin.net")
            want.push_back(s);
    EXPECT_EQ(merged, want);
    EXPECT_EQ(WithBuiltInServers(merged, BuiltInWhoisServers()), merged);
    const char* const quote[] = {kDefaultQuoteServer};
    EXPECT_EQ(WithBuiltInServers({"DJXMMX.NET"}, quote), std::vector<std::string>{"DJXMMX.NET"});
}

TEST(HostWhoisClipping, NamesFirstThenTheNetworkNumberCutAtEachLastDot)
{
    in_addr address{};
    inet_pton(AF_INET, "10.1.2.3", &address);
    std::vector<std::string> trace;
    const TraceFn record = [&](std::string_view line) { trace.emplace_back(line); };
    bool nameMode = true;
    std::vector<std::string> queries = {"host.a.example\r\n"};
    for (int i = 0; i < 20 && !queries.back().empty(); ++i)
        queries.push_back(NextHostWhoisQuery(queries.back(), nameMode, false, address, record));
    const std::vector<std::string> want = {"host.a.example\r\n", "a.example\r\n", "example\r\n", "NET 10.1.2.3\r\n",
                                           "NET 10.1.2\r\n", "NET 10.1\r\n", "NET 10\r\n", ""};
    EXPECT_EQ(queries, want);
    const std::vector<std::string> wantTrace = {"clipping one name\r\n", "clipping one name\r\n", "going to net\r\n",
                                                "clipping one address\r\n", "clipping one address\r\n",
                                                "clipping one address\r\n"};
    EXPECT_EQ(trace, wantTrace);
}

TEST(HostWhoisClipping, AnAnswerWithDataEndsTheNames)
{
    in_addr address{};
    bool nameMode = true;
    EXPECT_EQ(NextHostWhoisQuery("example\r\n", nameMode, true, address), "");
    EXPECT_TRUE(nameMode);
}

} // namespace
} // namespace corvane
