// The names the resolver asks for, and the system's name servers.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include "DnsTables.h"
#include "LookupNames.h"
#include "LookupQueryTypes.h"
#include "SystemNameServers.h"

namespace corvane {
namespace {

TEST(LookupNames, ReverseRules)
{
    struct Case {
        const char* name;
        int type;
        const char* wantName;
        int wantType;
    } cases[] = {
        {"198.51.100.7", kLookupA, "7.100.51.198.in-addr.arpa", kLookupPTR},
        {"198.51.100.7", kLookupALL, "7.100.51.198.in-addr.arpa", kLookupPTR},
        {"127.0.0.1", kLookupMX, "1.0.0.127.in-addr.arpa", kLookupPTR},
        {"198.051.100.007", kLookupA, "7.100.51.198.in-addr.arpa", kLookupPTR},     // 15 characters
        {"198.51.100.7x", kLookupA, "198.51.100.7x", kLookupA},                      // ends in a letter
        {"198.51.100.256", kLookupA, "198.51.100.256", kLookupA},
        {"198.51.100", kLookupA, "198.51.100", kLookupA},                            // three parts
        {"www.example", kLookupPTR, "www.example", kLookupA},                        // PTR of a name → A
        {"7.100.51.198.in-addr.arpa", kLookupPTR, "7.100.51.198.in-addr.arpa", kLookupPTR},
        {"www.example", kLookupMX, "www.example", kLookupMX},
    };
    for (const auto& c : cases) {
        std::string name = c.name;
        int type = c.type;
        ApplyReverseRules(name, type);
        EXPECT_EQ(name, c.wantName) << c.name;
        EXPECT_EQ(type, c.wantType) << c.name;
    }
}

TEST(LookupNames, ZoneNamesAndFinalDots)
{
    EXPECT_EQ(ZoneToList("198.51.100"), "100.51.198.in-addr.arpa");   // the last part is the low-order byte
    EXPECT_EQ(ZoneToList("198.51.100.7"), "100.51.198.in-addr.arpa");
    EXPECT_EQ(ZoneToList("10.1"), "1.10.in-addr.arpa");
    EXPECT_EQ(ZoneToList("127"), "127.in-addr.arpa");
    EXPECT_EQ(ZoneToList("corvane.test"), "corvane.test");
    EXPECT_EQ(WithoutFinalDot("corvane.test."), "corvane.test");
    EXPECT_EQ(WithoutFinalDot("corvane.test.."), "corvane.test.");
    EXPECT_EQ(WithoutFinalDot("."), ".");
}

TEST(SystemNameServers, ReadsIpv4NameServersOnce)
{
    const std::string path = testing::TempDir() + "resolv.conf";
    std::ofstream(path) << "# comment\nsearch corvane.test\nnameserver 127.0.10.53\n"
                           "nameserver ::1\n  nameserver   127.0.10.54  # second\nnameserver 127.0.10.53\n"
                           "nameserverx 127.0.0.9\n";
    EXPECT_EQ(ReadSystemNameServers(path.c_str()), (std::vector<std::string>{"127.0.10.53", "127.0.10.54"}));
    EXPECT_TRUE(ReadSystemNameServers("/nonexistent/resolv.conf").empty());
    std::remove(path.c_str());
}

TEST(DnsTables, Names)
{
    EXPECT_EQ(TypeName(10), "ALL");
    EXPECT_EQ(TypeName(16), "TXT");
    EXPECT_EQ(TypeName(28), "AAAA");
    EXPECT_EQ(TypeName(33), "SRV");
    EXPECT_EQ(TypeName(35), "NAPTR");
    EXPECT_EQ(TypeName(54), "TYPE54");
    EXPECT_EQ(TypeName(65535), "TYPE65535");
    EXPECT_EQ(ClassName(4), "HS");
    EXPECT_EQ(ClassName(255), "ANY");
    EXPECT_EQ(ClassName(77), "CLASS77");
    EXPECT_STREQ(RcodeName(3), "NAME_ERR");
    EXPECT_STREQ(RcodeName(16), "R16");
}

TEST(LookupQueryTypes, TheListsAndWhatEachEntryAsks)
{
    struct Entry {
        std::string text;
        int code;
        uint16_t qtype;   // sent as the question's type; 0: none (the zone listing)
    };
    const std::vector<Entry> server = {
        {"A (address from name)", kLookupA, 1},         {"ALL (all applicable information)", kLookupALL, 255},
        {"CNAME (change name)", kLookupCNAME, 5},        {"HINFO (host information)", kLookupHINFO, 13},
        {"MX (mail exchanger)", kLookupMX, 15},          {"NS (name servers)", kLookupNS, 2},
        {"PTR (name from address)", kLookupPTR, 12},     {"SOA (start of authority)", kLookupSOA, 6},
        {"ZONE (zone listing)", kLookupZone, 0},         {"AAAA (IPv6 address from name)", kLookupAAAA, 28},
        {"TXT (text strings)", kLookupTXT, 16},          {"SRV (service locations)", kLookupSRV, 33},
    };
    ASSERT_EQ(ServerQueryTypes().size(), server.size());
    for (size_t i = 0; i < server.size(); ++i) {
        EXPECT_EQ(ServerQueryTypes()[i].text, server[i].text) << i;
        EXPECT_EQ(ServerQueryTypes()[i].code, server[i].code) << i;
        if (server[i].qtype != 0)
            EXPECT_EQ(QueryTypeOf(server[i].code), server[i].qtype) << server[i].text;
    }
    ASSERT_EQ(StackQueryTypes().size(), 2u);
    EXPECT_STREQ(StackQueryTypes()[0].text, "A (address from name)");
    EXPECT_EQ(StackQueryTypes()[1].code, kLookupPTR);
}

} // namespace
} // namespace corvane
