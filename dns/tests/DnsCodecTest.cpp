// Names, sections and queries: the codec's limits on hostile input.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include "DnsCodec.h"
#include "TestMessage.h"

namespace corvane {
namespace {

using test::TestMessage;
using Wire = std::vector<uint8_t>;

Wire Bytes(std::string_view s) { return Wire(s.begin(), s.end()); }

struct EncodeCase {
    const char* text;
    std::optional<std::string> wire;   // none: the name cannot be encoded
};

TEST(DnsCodec, EncodesNamesAndRefusesWhatCannotBeSent)
{
    const std::string label63(63, 'x');
    const std::string name255 = std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') +
                                "." + std::string(61, 'd');   // 64 * 3 + 62 + root = 255 octets
    const EncodeCase cases[] = {
        {"a.bc", std::string("\1a\2bc\0", 6)},
        {"a.bc.", std::string("\1a\2bc\0", 6)},   // a trailing dot ends the name with the root alone
        {".", std::string("\0", 1)},
        {"", std::string("\0", 1)},
        {"a..b", std::nullopt},
        {".a", std::nullopt},
        {"a.b..", std::nullopt},
        {"a\\.b.example", std::string("\3a.b\7example\0", 13)},   // an escaped dot stays inside its label
        {"a\\\\.b", std::string("\2a\\\1b\0", 6)},             // an escaped backslash, then a label dot
        {"\\065\\009x", std::string("\3A\tx\0", 5)},             // bytes by their decimal numbers
        {"a\\256", std::nullopt},
        {"a\\", std::nullopt},
    };
    for (const auto& c : cases) {
        Wire out{0xEE};
        bool ok = EncodeDnsName(out, c.text);
        EXPECT_EQ(ok, c.wire.has_value()) << c.text;
        if (c.wire)
            EXPECT_EQ(out, Bytes("\xEE" + *c.wire)) << c.text;
        else
            EXPECT_EQ(out, Wire{0xEE}) << c.text;
    }
    Wire out;
    EXPECT_TRUE(EncodeDnsName(out, label63));
    EXPECT_FALSE(EncodeDnsName(out, label63 + "x"));
    out.clear();
    ASSERT_TRUE(EncodeDnsName(out, name255));
    EXPECT_EQ(out.size(), 255u);
    EXPECT_FALSE(EncodeDnsName(out, name255 + "d"));
}

TEST(DnsCodec, BuildsQueryWithFreshIdentifiers)
{
    auto q = BuildDnsQuery("www.example", 10);
    TestMessage expect;
    expect.Header(uint16_t(q[0] << 8 | q[1]), 0x0100, 1, 0).Question("www.example", 255, 1);
    EXPECT_EQ(q, expect.Bytes());
    EXPECT_TRUE(BuildDnsQuery("a..b", 1).empty());

    std::set<uint16_t> ids;
    for (int i = 0; i < 16; ++i) {
        auto m = BuildDnsQuery("x", 1);
        ids.insert(uint16_t(m[0] << 8 | m[1]));
    }
    EXPECT_GT(ids.size(), 8u);   // random, not the clock: sixteen queries in one second differ
}

struct ExpandCase {
    const char* what;
    TestMessage msg;
    size_t at;                         // where the name starts
    std::optional<std::string> text;   // none: the name must fail
    size_t next = 0;                   // position after the name
};

TestMessage WithQuestion(std::string_view name)
{
    TestMessage m;
    m.Header(1, 0x8000, 1, 1).Question(name, 1);
    return m;
}

std::vector<ExpandCase> ExpandCases()
{
    std::vector<ExpandCase> cases;
    {
        auto m = WithQuestion("www.example");   // question name at 12, 13 bytes
        m.Pointer(12);
        cases.push_back({"pointer to the question name", m, 29, "www.example.", 31});
    }
    {
        auto m = WithQuestion("www.example");
        m.Labels("mail").Pointer(16);   // "example" inside the question
        cases.push_back({"labels then pointer", m, 29, "mail.example.", 36});
    }
    cases.push_back({"root", WithQuestion(""), 12, ".", 13});
    {
        auto m = WithQuestion("a");
        m.Pointer(uint16_t(m.Size()));
        cases.push_back({"pointer to itself", m, 19, std::nullopt});
    }
    {
        TestMessage m;
        m.Header(1, 0, 0, 0).Labels("a").Pointer(12);   // label, then back to the label: a loop
        cases.push_back({"pointer back into its own labels", m, 12, std::nullopt});
    }
    {
        TestMessage m;
        m.Header(1, 0, 0, 0).Pointer(14).Pointer(12);   // two pointers aiming at each other
        cases.push_back({"pointer forward", m, 12, std::nullopt});
        cases.push_back({"pointer pair loop", m, 14, std::nullopt});
    }
    {
        TestMessage m;
        m.Header(1, 0, 0, 0).U8(0x40).Raw(std::string(64, 'x')).U8(0);
        cases.push_back({"label of 64", m, 12, std::nullopt});
    }
    {
        TestMessage m;
        m.Header(1, 0, 0, 0).U8(0x80).U8(0);
        cases.push_back({"extended label type", m, 12, std::nullopt});
    }
    {
        TestMessage m;
        m.Header(1, 0, 0, 0).Labels("www.exam");
        cases.push_back({"no root before the end", m, 12, std::nullopt});
        m.U8(0xC0);
        cases.push_back({"half a pointer", m, 12, std::nullopt});
        m.U8(0x05);
        cases.push_back({"pointer into the header", m, 12, std::nullopt});
    }
    {
        // Four 63-octet labels chained by pointers: 257 octets expanded.
        TestMessage m;
        m.Header(1, 0, 0, 0);
        size_t prev = m.Size();
        m.Labels(std::string(63, 'a')).U8(0);
        for (int i = 0; i < 3; ++i) {
            size_t here = m.Size();
            m.Labels(std::string(63, 'b' + i)).Pointer(uint16_t(prev));
            prev = here;
        }
        cases.push_back({"name over 255 octets", m, prev, std::nullopt});
    }
    {
        TestMessage m;
        m.Header(1, 0, 0, 0).U8(3).Raw(std::string("a\nb", 3)).U8(0);
        cases.push_back({"line break inside a label", m, 12, "a\\010b.", 17});
    }
    {
        TestMessage m;
        m.Header(1, 0, 0, 0).U8(7).Raw("a.b\\\x7F\x80\xFF").U8(1).Raw("c").U8(0);
        cases.push_back({"dot, backslash, DEL and high bytes inside a label", m, 12,
                         "a\\.b\\\\\\127\\128\\255.c.", 23});
    }
    {
        TestMessage m;
        m.Header(1, 0, 0, 0).Labels(std::string(63, 'x')).U8(0);
        cases.push_back({"label of 63", m, 12, std::string(63, 'x') + ".", 12 + 65});
    }
    {
        // 63 + 63 + 63 + 61 octets of labels, four length bytes and the root: 255.
        const std::string labels[] = {std::string(63, 'a'), std::string(63, 'b'), std::string(63, 'c'),
                                      std::string(61, 'd')};
        const std::string text = labels[0] + "." + labels[1] + "." + labels[2] + "." + labels[3] + ".";
        TestMessage plain;
        plain.Header(1, 0, 0, 0).Labels(text.substr(0, text.size() - 1)).U8(0);
        cases.push_back({"name of 255 octets", plain, 12, text, 12 + 255});
        // The same name from labels chained by pointers, last label first.
        TestMessage chained;
        chained.Header(1, 0, 0, 0);
        size_t prev = chained.Size();
        chained.Labels(labels[3]).U8(0);
        for (int i = 2; i >= 0; --i) {
            const size_t here = chained.Size();
            chained.Labels(labels[i]).Pointer(uint16_t(prev));
            prev = here;
        }
        cases.push_back({"name of 255 octets through pointers", chained, prev, text, prev + 66});
        chained.Labels("e").Pointer(uint16_t(prev));
        cases.push_back({"name of 257 octets through pointers", chained, chained.Size() - 4, std::nullopt});
    }
    return cases;
}

TEST(DnsCodec, ExpandsNamesWithinTheirLimits)
{
    for (const auto& c : ExpandCases()) {
        ByteReader r(c.msg.Span(), c.at, c.msg.Size());
        std::string text = "untouched";
        bool ok = ExpandDnsName(r, text);
        EXPECT_EQ(ok, c.text.has_value()) << c.what;
        if (c.text) {
            EXPECT_EQ(text, *c.text) << c.what;
            EXPECT_EQ(r.Pos(), c.next) << c.what;
        } else {
            EXPECT_EQ(text, "untouched") << c.what;
            EXPECT_EQ(r.Pos(), c.at) << c.what;
        }
        ByteReader s(c.msg.Span(), c.at, c.msg.Size());
        if (c.text) {
            EXPECT_TRUE(SkipDnsName(s)) << c.what;
            EXPECT_EQ(s.Pos(), c.next) << c.what;
        }
    }
}

TEST(DnsCodec, SectionsAreFoundOnlyWhenTheyAreThere)
{
    TestMessage m;
    m.Header(7, 0x8400, 1, 2, 1, 0).Question("a.example", 1);
    const size_t answers = m.Size();
    m.Pointer(12).RecordHead(1).Raw("\x01\x02\x03\x04").EndData();
    m.Pointer(12).RecordHead(1).Raw("\x05\x06\x07\x08").EndData();
    const size_t authority = m.Size();
    m.Pointer(12).RecordHead(2).Pointer(12).EndData();
    const size_t end = m.Size();

    const size_t want[] = {answers, authority, end, end};
    for (int section = 1; section <= 4; ++section) {
        ByteReader r(m.Span());
        ASSERT_TRUE(SkipToSection(r, section)) << section;
        EXPECT_EQ(r.Pos(), want[section - 1]) << section;
    }
    // A message cut inside the last record, or one that claims more records
    // than it holds, has no end of its records.
    ByteReader cut(m.Span(), 0, end - 1);
    EXPECT_FALSE(SkipToSection(cut, 4));
    auto more = m.Bytes();
    more[7] = 3;
    ByteReader claimed(more);
    EXPECT_FALSE(SkipToSection(claimed, 3));   // three answers and the authority record: four of three
    EXPECT_TRUE(SkipToSection(claimed = ByteReader(more), 1));
}

} // namespace
} // namespace corvane
