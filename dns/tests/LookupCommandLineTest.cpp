// The Lookup page driven from the command line, as a user or a script runs
// it: corvane --page Lookup --field ... --print NAME, against peer_dns.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "PeerZones.h"
#include "ProgramRun.h"

namespace {

using corvane::test::ProgramRun;
using corvane::test::RunCorvane;

std::vector<std::string> Lookup(const char* type, const char* name, bool verbose = false)
{
    std::vector<std::string> args{"--page", "Lookup", "--field", "DNS Server=127.0.10.53", "--field",
                                  std::string("Query Type=") + type};
    if (verbose)
        args.insert(args.end(), {"--field", "Verbose=1"});
    args.insert(args.end(), {"--print", name});
    return args;
}

TEST(LookupCommandLine, QueryTypes)
{
    ProgramRun mx = RunCorvane(Lookup("MX", "corvane.test"));
    EXPECT_EQ(mx.status, 0);
    EXPECT_EQ(mx.out, "corvane.test.\n    200, mx.corvane.test.\n\n**complete**\n");

    ProgramRun ptr = RunCorvane(Lookup("A", "198.51.100.7", true));
    EXPECT_NE(ptr.out.find("    7.100.51.198.in-addr.arpa., type = PTR, class = 1\n"), std::string::npos) << ptr.out;
    EXPECT_NE(ptr.out.find("    host = www.corvane.test.\n"), std::string::npos) << ptr.out;

    ProgramRun aaaa = RunCorvane(Lookup("AAAA", "v6.corvane.test"));
    EXPECT_EQ(aaaa.status, 0) << aaaa.err;

    ProgramRun missing = RunCorvane(Lookup("A", "missing.corvane.test"));
    EXPECT_EQ(missing.out, "(NAME_ERR) failed to locate missing.corvane.test.\n\n**complete**\n");
}

// Scripts can trust the status: a name error is an answer, as dig has it;
// no server, a refusal or a listing that did not complete is a failure.
TEST(LookupCommandLine, ExitStatusTellsWhetherTheServerAnswered)
{
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {Lookup("A", "www.corvane.test"), 0},
        {Lookup("A", "missing.corvane.test"), 0},
        {Lookup("A", "www.notserved.example"), 1},   // REFUSED: outside the served zones
        {Lookup("ZONE", "corvane.test"), 0},
        {Lookup("ZONE", "notserved.example"), 1},
        {{"--page", "Lookup", "--field", "DNS Server=127.0.10.59", "--print", "www.corvane.test"}, 1},   // nobody there
        {{"--page", "Lookup", "--field", "DNS Server=(stack)", "--print", "localhost"}, 0},
        {{"--page", "Lookup", "--field", "DNS Server=(stack)", "--field", "Query Type=AAAA", "--print", "x"}, 2},
    };
    for (const Case& c : cases) {
        const ProgramRun r = RunCorvane(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back() << "\n" << r.out << r.err;
    }
}

// "(stack)" answers at once, without a worker; that still counts as a run.
TEST(LookupCommandLine, StackReportRunsAtOnce)
{
    ProgramRun stack = RunCorvane({"--page", "Lookup", "--field", "DNS Server=(stack)", "--print", "localhost"});
    EXPECT_EQ(stack.status, 0);
    EXPECT_NE(stack.out.find("Official name: localhost\n"), std::string::npos) << stack.out;
}

TEST(LookupCommandLine, ZoneListing)
{
    ProgramRun zone = RunCorvane(Lookup("ZONE", "big.corvane.test"));
    EXPECT_EQ(zone.status, 0);
    const unsigned records = corvane::test::RecordsInZoneFile("big.corvane.test");
    ASSERT_GT(records, 2000u);
    EXPECT_TRUE(zone.out.ends_with(";** Received " + std::to_string(records) +
                                   " records for big.corvane.test from 127.0.10.53\n\n"))
        << zone.out.substr(zone.out.size() - std::min<size_t>(zone.out.size(), 200));

    ProgramRun refused = RunCorvane(Lookup("ZONE", "notserved.example"));
    EXPECT_EQ(refused.out, "ERROR: Got a REFUSED response from 127.0.10.53 for notserved.example\n\n");
}

} // namespace
