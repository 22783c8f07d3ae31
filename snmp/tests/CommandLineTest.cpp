// The SNMP page through the program itself (corvane --page SNMP ... --print),
// against snmpd (peer_snmp).
#include <gtest/gtest.h>

#include <regex>
#include "JobHarness.h"
#include "ProgramRun.h"

namespace corvane::test {
namespace {

TEST(SnmpCommandLine, GetGetNextAndWalk)
{
    const auto env = PeerEnv();
    if (env.count("PEER_ADDR") == 0)
        GTEST_SKIP() << "the snmp peer is not running (needs root)";
    const std::string agent = env.at("PEER_ADDR");
    auto run = [&](const char* what, const char* how) {
        return RunCorvane({"--page", "SNMP", "--field", "Community=public", "--field", std::string("What=") + what,
                           "--field", std::string(how) + "=1", "--print", agent});
    };
    ProgramRun get = run("1.3.6.1.2.1.1.5.0", "Get");
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "1.3.6.1.2.1.1.5.0=corvane-agent\n");

    ProgramRun next = run("1.3.6.1.2.1.1.6", "Get Next");
    EXPECT_EQ(next.out, "1.3.6.1.2.1.1.6.0=Rack 7\n");

    ProgramRun walk = run("1.3.6.1.2.1.1.4", "Get All Subitems");
    EXPECT_EQ(walk.status, 0) << walk.err;
    EXPECT_EQ(walk.out, "1.3.6.1.2.1.1.4.0\tops@corvane.example\n");

    ProgramRun unknown = run("sysDescr", "Get");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.out, "sysDescr - Unknown object\n");
}

} // namespace
} // namespace corvane::test
