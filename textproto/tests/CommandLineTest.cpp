// Finger, Whois and Quote through the program itself, as a script runs them
// (corvane --page ... --print), inside the textproto peer's namespace:
// in.fingerd and fortune on peer.corvane.test, our whois server on port 43
// of cli.corvane.test, blackhole.corvane.test where a connect never completes.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "PeerEnv.h"
#include "ProgramRun.h"
#include "TextFixtures.h"
#include "WhoisJob.h"

namespace corvane::test {
namespace {

constexpr const char* kOwnAddr = "127.0.37.82";
const std::string kComplete = "\n**complete**\n";

TEST(TextCommandLine, ExitStatusFollowsHowTheQueryWent)
{
    if (!InTextNamespace())
        GTEST_SKIP() << "needs the textproto peer's namespace (root)";
    WhoisFixture whois({{"corvane.example", "Domain Name: CORVANE.EXAMPLE\r\n"}}, kOwnAddr, kWhoisPort);
    ASSERT_EQ(whois.Port(), kWhoisPort);
    // Ctrl+C once, to the program alone: without --foreground, timeout also
    // signals its own process group, and a second Ctrl+C ends the program.
    const std::vector<std::string> interrupt = {"timeout", "--foreground", "--preserve-status", "-s", "INT", "4"};
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> prefix;
        int status;
        std::string out;   // expected standard output; a leading '~' only asks that it holds the rest
        std::string err;   // a part of standard error
    } cases[] = {
        {{"--page", "Finger", "--print", "root@peer.corvane.test"}, {}, 0, "~Login: root", ""},
        {{"--page", "Finger", "--print", "x@nothing.corvane.test"}, {}, 1,
         "Failed to resolve name nothing.corvane.test\n" + kComplete, ""},
        {{"--page", "Finger", "--print"}, {}, 1, "", "Host Name or IP Address Required."},
        {{"--page", "Finger", "--print", "q@blackhole.corvane.test"}, interrupt, 1, "\n**cancelled**\n", ""},
        {{"--page", "Whois", "--field", "Search String=corvane.example", "--field", "Server=cli.corvane.test", "--print"},
         {}, 0, "Domain Name: CORVANE.EXAMPLE\n" + kComplete, ""},
        {{"--page", "Whois", "--field", "Server=cli.corvane.test", "--print", "corvane.example"}, {}, 0,
         "Domain Name: CORVANE.EXAMPLE\n" + kComplete, ""},
        {{"--page", "Whois", "--field", "Server=cli.corvane.test", "--print", "unknown.example"}, {}, 0,
         "No match for \"unknown.example\".\n" + kComplete, ""},
        {{"--page", "Whois", "--field", "Server=nothing.corvane.test", "--print", "corvane.example"}, {}, 1,
         "Could not resolve the name." + kComplete, ""},
        {{"--page", "Whois", "--field", "Server= ", "--print", "corvane.example"}, {}, 1, "",
         "Host Name or IP Address Required."},
        {{"--page", "Whois", "--field", "Port=43", "--print", "corvane.example"}, {}, 2, "", "Search String"},
        {{"--page", "Quote", "--print", "127.0.37.17"}, {}, 0,
         "A quote of the day for Corvane's tests,\n<9>indented with a tab.\n\n", ""},
        {{"--page", "Quote", "--print", kOwnAddr}, {}, 1, "\n", "corvane: Connect failed (10061)"},
    };
    for (const auto& c : cases) {
        std::string what;
        for (const auto& a : c.args)
            what += a + " ";
        const ProgramRun r = RunCorvane(c.args, c.prefix, 30);
        EXPECT_EQ(r.status, c.status) << what << "\n" << r.out << r.err;
        if (c.out.starts_with('~'))
            EXPECT_NE(r.out.find(c.out.substr(1)), std::string::npos) << what << "\n" << r.out;
        else
            EXPECT_EQ(r.out, c.out) << what;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << what << "\n" << r.err;
    }
    EXPECT_EQ(whois.Queries(),
              (std::vector<std::string>{"corvane.example\r\n", "corvane.example\r\n", "unknown.example\r\n"}));
}

} // namespace
} // namespace corvane::test
