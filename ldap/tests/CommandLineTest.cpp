// The LDAP page from the command line against slapd: one line per entry as
// Copy gives it, in the list's order, after the search ends.
#include <gtest/gtest.h>

#include "LdapFixtures.h"
#include "ProgramRun.h"

namespace corvane::test {
namespace {

TEST(LdapCommandLine, PrintsTheRowsOnceTheSearchEnds)
{
    const ProgramRun run = RunCorvane({"--page", "LDAP", "--field", "Field=Full Name", "--field",
                                       "Operator=begins with", "--field", "Value=Zoë S", "--print", kSlapdAddress});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines;
    for (size_t at = 0, nl; (nl = run.out.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(run.out.substr(at, nl - at));
    ASSERT_EQ(lines.size(), 5u) << run.out;
    EXPECT_EQ(lines[0], "Common Name\tE-Mail\tCountry\tState\tCity\tOrganization\tUnit\t* uid\t* sn\t"
                        "* givenName\t* telephoneNumber");
    EXPECT_EQ(lines[1], "Zoë Schmidt\tp0279@corvane.test\tPT\tNorte\tPorto\tCorvane Labs\tResearch\tp0279\t"
                        "Schmidt\tZoë\t+47 555 00279");
    EXPECT_EQ(lines[2].substr(0, 11), "Zoë Smith\t");
    EXPECT_EQ(lines[3].substr(0, 11), "Zoë Smith\t");
    EXPECT_EQ(lines[4].substr(0, 14), "Zoë Smithson\t");
}

TEST(LdapCommandLine, TheSearchRootAndFailures)
{
    const ProgramRun root = RunCorvane({"--page", "LDAP", "--field", "Field=Mail", "--field", "Operator=is",
                                        "--field", "Value=p0007@corvane.test", "--field",
                                        "Search Root=ou=Nowhere,dc=corvane,dc=test", "--print", kSlapdAddress});
    EXPECT_EQ(root.status, 1);
    // Each failure says why on standard error, as the page's status lines do.
    EXPECT_NE(root.err.find("No Such Object"), std::string::npos) << root.err;
    const ProgramRun refused = RunCorvane({"--page", "LDAP", "--field", "Value=x", "--print", "127.0.50.30"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("Connect failed (10061)"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.out, "") << "no headings over a search that never ran";
    const ProgramRun usage = RunCorvane({"--page", "LDAP", "--field", "Operator=near", "--print", kSlapdAddress});
    EXPECT_EQ(usage.status, 2);
}

} // namespace
} // namespace corvane::test
