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

} // namespace
} // namespace corvane
