#include <gtest/gtest.h>

#include <algorithm>

#include "HexBytes.h"
#include "snmp/SnmpRender.h"
#include "snmp/SnmpRequest.h"

namespace corvane {
namespace {

using test::Hex;

struct RequestCase {
    const char* name;
    const char* what;
    const char* community;
    bool getNext;
    uint8_t requestId;
    const char* expected;   // hex; empty: no request (-1)
};

const RequestCase kRequests[] = {
    {"get_sysdescr", "1.3.6.1.2.1.1.1.0", "public", false, 0x34,
     "30 26 02 01 00 04 06 'public' A0 19 02 01 34 02 01 00 02 01 00 30 0E 30 0C 06 08 2B 06 01 02 01 01 01 00 05 00"},
    {"getnext_subtree", "1.3.6.1.2.1", "public", true, 0x07,
     "30 23 02 01 00 04 06 'public' A1 16 02 01 07 02 01 00 02 01 00 30 0B 30 09 06 05 2B 06 01 02 01 05 00"},
    {"subidentifier_groups", "1.3.127.128.16384", "x", false, 0xFF,
     "30 20 02 01 00 04 01 'x' A0 18 02 01 FF 02 01 00 02 01 00 30 0D 30 0B 06 07 2B 7F 81 00 81 80 00 05 00"},
    {"empty_component_ends", "1.3.6..7", "p", false, 1,
     "30 1B 02 01 00 04 01 'p' A0 13 02 01 01 02 01 00 02 01 00 30 08 30 06 06 02 2B 06 05 00"},
    {"sysinfo_always_getnext", "*sysInfo", "public", false, 0x10,
     "30 66 02 01 00 04 06 'public' A1 59 02 01 10 02 01 00 02 01 00 30 4E"
     " 30 0B 06 07 2B 06 01 02 01 01 05 05 00 30 0B 06 07 2B 06 01 02 01 01 01 05 00"
     " 30 0B 06 07 2B 06 01 02 01 01 03 05 00 30 0B 06 07 2B 06 01 02 01 01 04 05 00"
     " 30 0B 06 07 2B 06 01 02 01 01 06 05 00 30 0B 06 07 2B 06 01 02 01 01 02 05 00"},
    {"empty_text", "", "public", false, 0, ""},
    {"first_number_zero", "0.3.6", "public", false, 0, ""},
    {"no_dot", "17", "public", false, 0, ""},
    {"a_name", "sysDescr", "public", false, 0, ""},
    {"sysinfo_other_case_is_not_the_keyword", "*SYSINFO", "public", false, 0, ""},
};

class BuildSnmpRequestCases : public testing::TestWithParam<RequestCase> {};

TEST_P(BuildSnmpRequestCases, WritesTheExpectedBytes)
{
    const RequestCase& c = GetParam();
    SnmpDatagram out{1, 2, 3};
    const int length = BuildSnmpRequest(out, c.what, c.community, c.getNext, c.requestId);
    const auto expected = Hex(c.expected);
    if (expected.empty()) {
        EXPECT_EQ(length, -1);
        EXPECT_TRUE(out.empty());
        return;
    }
    EXPECT_EQ(length, int(expected.size()));
    EXPECT_EQ(out, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, BuildSnmpRequestCases, testing::ValuesIn(kRequests),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BuildSysNameProbe, IsCommunityPlus33Bytes)
{
    SnmpDatagram out;
    EXPECT_EQ(BuildSysNameProbe(out, "public", 0x34), 39);
    EXPECT_EQ(out, Hex("30 25 02 01 00 04 06 'public' A1 18 02 01 34 02 01 00 02 01 00"
                       " 30 0D 30 0B 06 07 2B 06 01 02 01 01 05 05 00"));
    EXPECT_EQ(BuildSysNameProbe(out, "", 0), 33);
}

// Content of 128 bytes or more: long-form lengths, so every length still
// covers exactly what follows it. Rendering the request back in the long
// form shows each element's length as the scan read it.
TEST(BuildSnmpRequest, LongContentUsesLongFormLengths)
{
    for (size_t communityLength : {94u, 95u, 200u, 255u, 300u}) {
        SCOPED_TRACE(communityLength);
        const std::string community(communityLength, 'c');
        SnmpDatagram out;
        const int length = BuildSnmpRequest(out, "1.3.6.1.2.1.1.1.0", community, false, 9);
        ASSERT_EQ(length, int(out.size()));
        const std::string rendered = RenderSnmp(out, true);
        const size_t pdu = 25;
        const size_t message = 3 + (communityLength < 128 ? 2 : communityLength < 256 ? 3 : 4) +
                               communityLength + 2 + pdu;
        const size_t header = message < 128 ? 2 : message < 256 ? 3 : 4;
        EXPECT_EQ(out.size(), header + message);
        EXPECT_EQ(rendered, " S(" + std::to_string(message) + ") Int:0 " + community +
                                " GET(25) Int:9 Int:0 Int:0 S(14) S(12) Obj:1.3.6.1.2.1.1.1.0 Null");
    }
}

TEST(BuildSnmpRequest, LongIdentifierUsesLongFormLengths)
{
    std::string what = "1.3";
    for (int i = 0; i < 140; ++i)
        what += ".5";
    SnmpDatagram out;
    ASSERT_GT(BuildSnmpRequest(out, what, "public", true, 1), 0);
    // The identifier element: 06 81 8D (141 bytes), its binding 30 81 92.
    const auto oid = Hex("30 81 92 06 81 8D 2B");
    EXPECT_NE(std::search(out.begin(), out.end(), oid.begin(), oid.end()), out.end());
    EXPECT_EQ(RenderSnmp(out, true).substr(0, 7), " S(175)");
    EXPECT_NE(RenderSnmp(out, true).find(" Obj:" + what + " Null"), std::string::npos);
}

TEST(SnmpRequestId, IsTheLowByteOfTheTick)
{
    const uint8_t a = SnmpRequestId();
    const uint8_t b = SnmpRequestId();
    EXPECT_LE(uint8_t(b - a), 2);
}

} // namespace
} // namespace corvane
