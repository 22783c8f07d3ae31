// Record data in presentation form, as both printers show it: the reply
// printer's "TYPE: text" line and the zone listing's record line, or, for
// data that do not read as their type says, the "unreadable" lines.
#include <gtest/gtest.h>

#include "DnsCodec.h"
#include "DnsPrinter.h"
#include "DnsTables.h"
#include "RecordText.h"
#include "TestMessage.h"
#include "ZonePrinter.h"

namespace corvane {
namespace {

using test::TestMessage;
using test::WireName;

template <typename Write>
std::string Data(Write write)
{
    TestMessage m;
    write(m);
    return std::string(m.Bytes().begin(), m.Bytes().end());
}

std::string CharStrings(std::initializer_list<std::string_view> texts)
{
    return Data([&](TestMessage& m) {
        for (auto t : texts)
            m.CharString(t);
    });
}

const std::string kDigest32 = std::string("\x01\x23\x45\x67\x89\xAB\xCD\xEF", 8) + std::string(24, '\x11');
const std::string kDigest32Hex = "0123456789ABCDEF" + std::string(48, '1');

struct PresentationCase {
    const char* what;
    uint16_t type;
    std::string data;
    std::string text;   // the presentation form; empty: the data cannot be read
};

std::vector<PresentationCase> Cases()
{
    return {
        {"TXT without its length byte", kTypeTXT, CharStrings({"v=spf1 -all"}), "\"v=spf1 -all\""},
        {"TXT of several strings, quotes, backslash, controls, an empty one", kTypeTXT,
         CharStrings({"a b", "say \"hi\"", "back\\slash", "", "tab\tend\x7F"}),
         "\"a b\" \"say \\\"hi\\\"\" \"back\\\\slash\" \"\" \"tab\\009end\\127\""},
        {"SPF", kTypeSPF, CharStrings({"v=spf1 mx -all"}), "\"v=spf1 mx -all\""},
        {"AAAA", kTypeAAAA, std::string("\x20\x01\x0d\xb8", 4) + std::string(11, '\0') + "\x01", "2001:db8::1"},
        {"AAAA mapped IPv4", kTypeAAAA, std::string(10, '\0') + "\xFF\xFF\xC6\x33\x64\x07", "::ffff:198.51.100.7"},
        {"SRV", kTypeSRV, Data([](TestMessage& m) { m.U16(0).U16(5).U16(5060).Name("www.corvane.test"); }),
         "0 5 5060 www.corvane.test."},
        {"CAA", kTypeCAA, Data([](TestMessage& m) { m.U8(0).CharString("issue").Raw("ca.example.net"); }),
         "0 issue \"ca.example.net\""},
        {"CAA critical, quote in the value", kTypeCAA,
         Data([](TestMessage& m) { m.U8(128).CharString("iodef").Raw("mailto:\"x\"@corvane.test"); }),
         "128 iodef \"mailto:\\\"x\\\"@corvane.test\""},
        {"NAPTR", kTypeNAPTR,
         Data([](TestMessage& m) {
             m.U16(100).U16(10).CharString("U").CharString("E2U+sip").CharString("!^.*$!sip:info@corvane.test!");
             m.Name("");
         }),
         "100 10 \"U\" \"E2U+sip\" \"!^.*$!sip:info@corvane.test!\" ."},
        {"DS", kTypeDS, Data([](TestMessage& m) { m.U16(12345).U8(13).U8(2).Raw(kDigest32); }),
         "12345 13 2 " + kDigest32Hex},
        {"SSHFP", kTypeSSHFP, Data([](TestMessage& m) { m.U8(4).U8(2).Raw(kDigest32); }), "4 2 " + kDigest32Hex},
        {"TLSA", kTypeTLSA, Data([](TestMessage& m) { m.U8(3).U8(1).U8(1).Raw(kDigest32); }),
         "3 1 1 " + kDigest32Hex},
        {"DNSKEY", kTypeDNSKEY, Data([](TestMessage& m) { m.U16(257).U8(3).U8(13).Raw("foobar"); }),
         "257 3 13 Zm9vYmFy"},
        {"RRSIG", kTypeRRSIG,
         Data([](TestMessage& m) {
             m.U16(1).U8(13).U8(3).U32(3600).U32(1700000000).U32(1699000000).U16(12345);
             m.Name("corvane.test").Raw("foob");
         }),
         "A 13 3 3600 20231114221320 20231103082640 12345 corvane.test. Zm9vYg=="},
        {"NSEC with types in two windows", kTypeNSEC,
         Data([](TestMessage& m) {
             m.Name("a.corvane.test").U8(0).U8(6).Raw(std::string("\x62\x01\x80\x00\x00\x03", 6));
             m.U8(1).U8(1).U8(0x40);
         }),
         "a.corvane.test. A NS SOA MX TXT RRSIG NSEC CAA"},
        {"NSEC3", kTypeNSEC3,
         Data([](TestMessage& m) { m.U8(1).U8(1).U16(12).CharString("\xAA\xBB").CharString("foobar"); }),
         "1 1 12 AABB CPNMUOJ1E8"},
        {"NSEC3PARAM without salt", kTypeNSEC3PARAM, Data([](TestMessage& m) { m.U8(1).U8(0).U16(0).U8(0); }),
         "1 0 0 -"},
        {"URI", kTypeURI, Data([](TestMessage& m) { m.U16(10).U16(1).Raw("https://www.corvane.test/"); }),
         "10 1 \"https://www.corvane.test/\""},
        {"DNAME with a dot inside a label", kTypeDNAME, std::string("\x06we.ird\x07" "corvane\x04test\x00", 21),
         "we\\.ird.corvane.test."},
        {"KX", kTypeKX, Data([](TestMessage& m) { m.U16(10).Name("kx.corvane.test"); }), "10 kx.corvane.test."},
        {"RP", kTypeRP, WireName("admin.corvane.test") + WireName("txt.corvane.test"),
         "admin.corvane.test. txt.corvane.test."},
        {"AFSDB", kTypeAFSDB, Data([](TestMessage& m) { m.U16(1).Name("afsdb.corvane.test"); }),
         "1 afsdb.corvane.test."},
        {"X25", kTypeX25, CharStrings({"311061700956"}), "\"311061700956\""},
        {"ISDN address only", kTypeISDN, CharStrings({"150862028003217"}), "\"150862028003217\""},
        {"ISDN with subaddress, control byte", kTypeISDN, CharStrings({"150862028003217", "0\n4"}),
         "\"150862028003217\" \"0\\0104\""},
        {"unknown type", 1234, "z", "\\# 1 7A"},
        {"unknown type without data", 65280, "", "\\# 0"},
        {"known type without a form of its own", 29, std::string(16, '\x11'), "\\# 16 " + std::string(32, '1')},
        {"type 0", 0, "ab", "\\# 2 6162"},
        // Data that do not read as their type says.
        {"AAAA one byte short", kTypeAAAA, std::string(15, '\1'), ""},
        {"TXT without a string", kTypeTXT, "", ""},
        {"TXT string cut short", kTypeTXT, "\x05" "ab", ""},
        {"SRV without its target", kTypeSRV, Data([](TestMessage& m) { m.U16(0).U16(5).U16(5060); }), ""},
        {"SRV with bytes after its target", kTypeSRV,
         Data([](TestMessage& m) { m.U16(0).U16(5).U16(5060).Name("www").U8(7); }), ""},
        {"CAA tag with a blank", kTypeCAA, Data([](TestMessage& m) { m.U8(0).CharString("is sue").Raw("x"); }), ""},
        {"DS without a digest", kTypeDS, Data([](TestMessage& m) { m.U16(1).U8(13).U8(2); }), ""},
        {"NSEC bitmap window over 32 bytes", kTypeNSEC,
         Data([](TestMessage& m) { m.Name("a").U8(0).U8(33).Raw(std::string(33, '\xFF')); }), ""},
        {"NSEC3 without its next owner", kTypeNSEC3,
         Data([](TestMessage& m) { m.U8(1).U8(1).U16(12).U8(0).U8(0); }), ""},
    };
}

std::string Padded(std::string text, size_t width)
{
    return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

TestMessage Answer(uint16_t type, const std::string& data)
{
    TestMessage m;
    m.Header(1, 0x8400, 1, 1).Question("rr.corvane.test", type);
    m.Pointer(12).RecordHead(type).Raw(data).EndData();
    return m;
}

TEST(RecordText, BothPrintersShowEachForm)
{
    for (const auto& c : Cases()) {
        const TestMessage m = Answer(c.type, c.data);
        const std::string type = TypeName(c.type);
        const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(c.data.data()), c.data.size());
        const bool readable = !c.text.empty();

        StringSink reply;
        PrintDnsReply(reply, m.Span(), false);
        EXPECT_EQ(reply.Text(), "rr.corvane.test.\r\n" +
                                    (readable ? type + ": " + c.text
                                              : "    unreadable " + type + " data: " + GenericDataText(data)) +
                                    "\r\n")
            << c.what;

        StringSink zone;
        ZonePrinter printer(zone, "corvane.test", "127.0.0.1");
        ByteReader r(m.Span());
        ASSERT_TRUE(SkipToSection(r, 1));
        EXPECT_EQ(printer.PrintRecord(r), ZonePrinter::Step::Printed) << c.what;
        EXPECT_TRUE(r.AtEnd()) << c.what;
        EXPECT_EQ(printer.Count(), 1u) << c.what;
        EXPECT_EQ(zone.Text(), readable ? "$ORIGIN corvane.test\r\n" + Padded("rr", 15) + " IN " + Padded(type, 5) +
                                              " " + c.text + "\r\n"
                                        : "; unreadable " + type + " record for rr.corvane.test.: " +
                                              GenericDataText(data) + "\r\n")
            << c.what;
    }
}

// A name inside the data may point back into the message, like any other.
TEST(RecordText, NamesInTheDataMayBeCompressed)
{
    TestMessage m;
    m.Header(1, 0x8400, 1, 1).Question("www.corvane.test", kTypeSRV);
    m.Pointer(12).RecordHead(kTypeSRV).U16(1).U16(2).U16(3).Labels("sip").Pointer(16).EndData();
    ByteReader r(m.Span());
    ASSERT_TRUE(SkipToSection(r, 1));
    ByteReader data(m.Span(), r.Pos() + 12, m.Size());
    std::string text = "SRV ";
    EXPECT_TRUE(RecordDataText(kTypeSRV, data, text));
    EXPECT_EQ(text, "SRV 1 2 3 sip.corvane.test.");
    std::string untouched = "x";
    EXPECT_FALSE(RecordDataText(kTypeSRV, ByteReader(m.Span(), r.Pos() + 12, m.Size() - 1), untouched));
    EXPECT_EQ(untouched, "x");
}

} // namespace
} // namespace corvane
