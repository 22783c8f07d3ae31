// MemoryProfile: the settings store the engine tests run on.
#include <gtest/gtest.h>

#include "platform/Profile.h"

namespace corvane {
namespace {

TEST(MemoryProfile, DefaultsUntilWritten)
{
    MemoryProfile p;
    EXPECT_EQ(p.GetInt("Ping", "Count", 4), 4);
    EXPECT_EQ(p.GetString("Ping", "Name0", "none"), "none");
    EXPECT_FALSE(p.Contains("Ping", "Count"));
    p.WriteInt("Ping", "Count", -7);
    p.WriteString("Ping", "Name0", "127.0.0.1");
    EXPECT_EQ(p.GetInt("Ping", "Count", 4), -7);
    EXPECT_EQ(p.GetString("Ping", "Name0"), "127.0.0.1");
    EXPECT_TRUE(p.Contains("Ping", "Count"));
}

TEST(MemoryProfile, SectionsAreSeparate)
{
    MemoryProfile p;
    p.WriteInt("Ping", "Timeout", 1000);
    p.WriteInt("Trace", "Timeout", 3000);
    p.WriteString("SNMP\\ObjID", "Name0", "1.3.6.1");
    EXPECT_EQ(p.GetInt("Ping", "Timeout", 0), 1000);
    EXPECT_EQ(p.GetInt("Trace", "Timeout", 0), 3000);
    EXPECT_EQ(p.GetString("SNMP\\ObjID", "Name0"), "1.3.6.1");
    EXPECT_FALSE(p.Contains("SNMP", "Name0"));
}

TEST(MemoryProfile, EntriesOfOneSectionOnly)
{
    MemoryProfile p;
    p.WriteString("SNMP\\Obj", "1.3.6.1.2.1.1.5.0", "sysName.0");
    p.WriteInt("SNMP\\Obj", "7", 7);
    p.WriteString("SNMP\\ObjID", "sysName", "1.3.6.1.2.1.1.5");
    p.WriteString("SNMP", "What", "x");
    const ProfileEntries expected{{"1.3.6.1.2.1.1.5.0", "sysName.0"}, {"7", "7"}};
    EXPECT_EQ(p.Entries("SNMP\\Obj"), expected);
    EXPECT_TRUE(p.Entries("SNMP\\Trap").empty());
}

TEST(MemoryProfile, TextThatIsNoNumberReadsAsTheDefault)
{
    MemoryProfile p;
    p.WriteString("Settings", "RawSock", "yes");
    p.WriteString("Settings", "Applets", "64");
    EXPECT_EQ(p.GetInt("Settings", "RawSock", 0), 0);
    EXPECT_EQ(p.GetInt("Settings", "Applets", 0), 64);
    p.WriteInt("Settings", "ActiveTool", 3);
    EXPECT_EQ(p.GetString("Settings", "ActiveTool"), "3");
}

TEST(Profile, NumbersOutsideTheirRangeReadAsTheDefault)
{
    struct Case {
        const char* what;
        std::string stored;   // empty: no entry
        int expected;
    };
    const Case cases[] = {
        {"missing", "", 5000},
        {"inside", "1000", 1000},
        {"lowest allowed", "1", 1},
        {"highest allowed", "32767", 32767},
        {"below", "0", 5000},
        {"above", "32768", 5000},
        {"the most negative int", "-2147483648", 5000},
        {"the largest int", "2147483647", 5000},
        {"past int", "99999999999", 5000},
        {"not a number", "fast", 5000},
    };
    for (const Case& c : cases) {
        MemoryProfile p;
        if (!c.stored.empty())
            p.WriteString("Ping", "Timeout", c.stored);
        EXPECT_EQ(p.GetIntInRange("Ping", "Timeout", 5000, 1, 32767), c.expected) << c.what;
    }
}

} // namespace
} // namespace corvane
