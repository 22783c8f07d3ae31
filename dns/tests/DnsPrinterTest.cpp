// The reply printer: the lines of each record type and what a hostile reply
// can and cannot make it do.
#include <gtest/gtest.h>

#include "DnsPrinter.h"
#include "TestMessage.h"

namespace corvane {
namespace {

using test::TestMessage;
using test::WireName;

const std::string kAddr("\xC6\x33\x64\x07", 4);   // 198.51.100.7
// A hex dump line of 16 zero bytes.
const std::string kSixteenZeros = [] {
    std::string s;
    for (int i = 0; i < 16; ++i)
        s += "00 ";
    return s + std::string(16, '.');
}();

// A reply to one question for www.example with the answers added by `body`.
template <typename Body>
TestMessage Reply(uint16_t flags, uint16_t qtype, uint16_t answers, Body body, uint16_t id = 0x1234)
{
    TestMessage m;
    m.Header(id, flags, 1, answers).Question("www.example", qtype);
    body(m);
    return m;
}

std::string Printed(const TestMessage& m, bool verbose)
{
    StringSink out;
    PrintDnsReply(out, m.Span(), verbose);
    return out.Text();
}

struct PrintCase {
    const char* what;
    TestMessage msg;
    bool verbose;
    std::string expected;
};

std::vector<PrintCase> PrintCases()
{
    auto answerA = [](TestMessage& m) { m.Pointer(12).RecordHead(1).Raw(kAddr).EndData(); };
    auto mx200 = [](TestMessage& m) { m.Pointer(12).RecordHead(15).U16(200).Name("mx.example").EndData(); };
    auto hinfo = [](TestMessage& m) { m.Pointer(12).RecordHead(13).CharString("PC").CharString("DOS").EndData(); };
    auto soa = [](TestMessage& m) {
        m.Pointer(12).RecordHead(6).Name("ns1.example").Name("hostmaster.example");
        m.U32(2024010101).U32(3600).U32(900).U32(604800).U32(300).EndData();
    };
    return {
        {"A, the answer owner a pointer to the question", Reply(0x8580, 1, 1, answerA), false,
         "www.example.\r\n    198.51.100.7\r\n"},
        {"A verbose", Reply(0x8580, 1, 1, answerA), true,
         "HEADER:\r\n"
         "    opcode = QUERY, id = 4660, rcode = NOERROR\r\n"
         "    header flags: reply, auth. answer, want recursion, recursion avail.\r\n"
         "    questions = 1, answers = 1, auth. records = 0, additional = 0\r\n"
         "QUESTIONS:\r\n"
         "    www.example., type = A, class = 1\r\n"
         "ANSWERS:\r\n"
         "->  www.example.\r\n"
         "    type = A, class = 1, ttl = 3600, dlen = 4\r\n"
         "    IP address = 198.51.100.7\r\n"},
        {"MX preference 200", Reply(0x8180, 15, 1, mx200), false, "www.example.\r\n    200, mx.example.\r\n"},
        {"MX verbose", Reply(0x8180, 15, 1, mx200), true,
         "HEADER:\r\n"
         "    opcode = QUERY, id = 4660, rcode = NOERROR\r\n"
         "    header flags: reply, want recursion, recursion avail.\r\n"
         "    questions = 1, answers = 1, auth. records = 0, additional = 0\r\n"
         "QUESTIONS:\r\n"
         "    www.example., type = MX, class = 1\r\n"
         "ANSWERS:\r\n"
         "->  www.example.\r\n"
         "    type = MX, class = 1, ttl = 3600, dlen = 14\r\n"
         "    preference 200, mail exchanger = mx.example.\r\n"},
        {"HINFO of two and three characters", Reply(0x8180, 13, 1, hinfo), false,
         "www.example.\r\n    HINFO = \"PC\" \"DOS\"\r\n"},
        {"SOA", Reply(0x8180, 6, 1, soa), false,
         "www.example.\r\n"
         "    nameserver = ns1.example.\r\n"
         "    mailaddress = hostmaster.example.\r\n"
         "    serial number= 2024010101, refresh = 3600, retry = 900,\r\n"
         "    expire = 604800, minimum = 300.\r\n"},
        {"missing name", Reply(0x8583, 1, 0, [](TestMessage&) {}), false,
         "(NAME_ERR) failed to locate www.example.\r\n"},
        {"rcode above 6 reads RESERVED", Reply(0x8189, 1, 0, [](TestMessage&) {}), false,
         "(RESERVED) failed to locate www.example.\r\n"},
        {"query for ALL, verbose, opcode STATUS", Reply(0x1000, 255, 0, [](TestMessage&) {}, 7), true,
         "HEADER:\r\n"
         "    opcode = STATUS, id = 7, rcode = NOERROR\r\n"
         "    header flags: query.\r\n"
         "    questions = 1, answers = 0, auth. records = 0, additional = 0\r\n"
         "QUESTIONS:\r\n"
         "    www.example., type = all, class = 1\r\n"
         "ANSWERS:\r\n"},
        {"class other than IN",
         Reply(0x8180, 16, 1, [](TestMessage& m) { m.Pointer(12).RecordHead(16, 3).CharString("x").EndData(); }),
         false, "www.example.\r\nunknown\r\n"},
        {"TXT shows its strings, verbose after the hex dump",
         Reply(0x8180, 16, 1, [](TestMessage& m) { m.Pointer(12).RecordHead(16).CharString("hello").EndData(); }),
         true,
         "HEADER:\r\n"
         "    opcode = QUERY, id = 4660, rcode = NOERROR\r\n"
         "    header flags: reply, want recursion, recursion avail.\r\n"
         "    questions = 1, answers = 1, auth. records = 0, additional = 0\r\n"
         "QUESTIONS:\r\n"
         "    www.example., type = TXT, class = 1\r\n"
         "ANSWERS:\r\n"
         "->  www.example.\r\n"
         "    type = TXT, class = 1, ttl = 3600, dlen = 6\r\n"
         "05 68 65 6C 6C 6F                               .hello\r\n"
         "TXT: \"hello\"\r\n"},
        {"the hex dump of data longer than 16 bytes: two lines of the first 32",
         Reply(0x8180, 16, 1,
               [](TestMessage& m) {
                   m.Pointer(12).RecordHead(16).CharString("abcdefghijklmnopqrstuvwxyz0123456789ABC").EndData();
               }),
         true,
         "HEADER:\r\n"
         "    opcode = QUERY, id = 4660, rcode = NOERROR\r\n"
         "    header flags: reply, want recursion, recursion avail.\r\n"
         "    questions = 1, answers = 1, auth. records = 0, additional = 0\r\n"
         "QUESTIONS:\r\n"
         "    www.example., type = TXT, class = 1\r\n"
         "ANSWERS:\r\n"
         "->  www.example.\r\n"
         "    type = TXT, class = 1, ttl = 3600, dlen = 40\r\n"
         "27 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 'abcdefghijklmno\r\n"
         "70 71 72 73 74 75 76 77 78 79 7A 30 31 32 33 34 pqrstuvwxyz01234\r\n"
         "TXT: \"abcdefghijklmnopqrstuvwxyz0123456789ABC\"\r\n"},
        {"WKS with its TCP port bitmap",
         Reply(0x8180, 11, 1,
               [](TestMessage& m) { m.Pointer(12).RecordHead(11).Raw(kAddr).U8(6).U32(0x00000440).EndData(); }),
         false, "www.example.\r\n    198.51.100.7\r\n    wks = TCP 00 00 04 40 " + std::string(36, ' ') + "...@\r\n"},
        {"a WKS bitmap longer than a line is shown whole",
         Reply(0x8180, 11, 1,
               [](TestMessage& m) {
                   m.Pointer(12).RecordHead(11).Raw(kAddr).U8(6).Raw(std::string(16, '\0')).U32(0x00000001).EndData();
               }),
         false,
         "www.example.\r\n    198.51.100.7\r\n    wks = TCP " + kSixteenZeros +
             "\r\n              00 00 00 01 " + std::string(36, ' ') + "....\r\n"},
        {"types above 16 by their names",
         Reply(0x8180, 28, 2,
               [](TestMessage& m) {
                   m.Pointer(12).RecordHead(28).Raw(std::string("AB\0", 3)).EndData();
                   m.Pointer(12).RecordHead(1234).Raw("z").EndData();
               }),
         true,
         "HEADER:\r\n"
         "    opcode = QUERY, id = 4660, rcode = NOERROR\r\n"
         "    header flags: reply, want recursion, recursion avail.\r\n"
         "    questions = 1, answers = 2, auth. records = 0, additional = 0\r\n"
         "QUESTIONS:\r\n"
         "    www.example., type = AAAA, class = 1\r\n"
         "ANSWERS:\r\n"
         "->  www.example.\r\n"
         "    type = AAAA, class = 1, ttl = 3600, dlen = 3\r\n"
         "41 42 00                                        AB.\r\n"
         "    unreadable AAAA data: \\# 3 414200\r\n"
         "->  www.example.\r\n"
         "    type = TYPE1234, class = 1, ttl = 3600, dlen = 1\r\n"
         "7A                                              z\r\n"
         "TYPE1234: \\# 1 7A\r\n"},
        {"more answers claimed than present", Reply(0x8180, 1, 5, answerA), false,
         "www.example.\r\n    198.51.100.7\r\n"},
        {"a record running past the end",
         Reply(0x8180, 1, 2,
               [&](TestMessage& m) {
                   answerA(m);
                   m.Pointer(12).U16(1).U16(1).U32(0).U16(100).Raw(kAddr);
               }),
         false, "www.example.\r\n    198.51.100.7\r\n"},
        {"an A record too short for its address loses only itself",
         Reply(0x8180, 1, 2,
               [&](TestMessage& m) {
                   m.Pointer(12).RecordHead(1).Raw("ab").EndData();
                   answerA(m);
               }),
         false, "www.example.\r\n    unreadable A data: \\# 2 6162\r\nwww.example.\r\n    198.51.100.7\r\n"},
        {"a name in the data that cannot be read loses only its record",
         Reply(0x8180, 5, 2,
               [&](TestMessage& m) {
                   m.Pointer(12).RecordHead(5);
                   const uint16_t here = uint16_t(m.Size());
                   m.Labels("loop").Pointer(here).EndData();
                   answerA(m);
               }),
         false,
         "www.example.\r\n    unreadable CNAME data: \\# 7 046C6F6F70C029\r\nwww.example.\r\n    198.51.100.7\r\n"},
        {"quote and controls inside HINFO strings",
         Reply(0x8180, 13, 1,
               [](TestMessage& m) { m.Pointer(12).RecordHead(13).CharString("P\"C\n").CharString("D\x7FS").EndData(); }),
         false, "www.example.\r\n    HINFO = \"P\\\"C\\010\" \"D\\127S\"\r\n"},
        {"DEL, bytes of 0x80 and up, dots and backslashes inside labels of an owner",
         Reply(0x8180, 1, 1,
               [](TestMessage& m) {
                   m.U8(6).Raw("a\x7F\xC3\xA9.\\").Pointer(12).RecordHead(1).Raw(kAddr).EndData();
               }),
         false, "a\\127\\195\\169\\.\\\\.www.example.\r\n    198.51.100.7\r\n"},
        {"FORMAT_ERR", Reply(0x8181, 1, 0, [](TestMessage&) {}), false,
         "(FORMAT_ERR) failed to locate www.example.\r\n"},
        {"FORMAT_ERR verbose", Reply(0x8181, 1, 0, [](TestMessage&) {}), true,
         "HEADER:\r\n"
         "    opcode = QUERY, id = 4660, rcode = FORMAT_ERR\r\n"
         "    header flags: reply, want recursion, recursion avail.\r\n"
         "    questions = 1, answers = 0, auth. records = 0, additional = 0\r\n"
         "QUESTIONS:\r\n"
         "    www.example., type = A, class = 1\r\n"
         "ANSWERS:\r\n"},
        {"a compression loop in an answer ends the printing",
         Reply(0x8180, 5, 2,
               [&](TestMessage& m) {
                   answerA(m);
                   uint16_t here = uint16_t(m.Size());
                   m.Labels("loop").Pointer(here).RecordHead(1).Raw(kAddr).EndData();
                   answerA(m);
               }),
         false, "www.example.\r\n    198.51.100.7\r\n"},
        {"a loop in the question prints nothing",
         [] {
             TestMessage m;
             m.Header(1, 0x8183, 1, 0).Labels("a").Pointer(12).U16(1).U16(1);
             return m;
         }(),
         false, ""},
        {"a header cut short prints nothing", [] {
             TestMessage m;
             m.U16(1).U16(0x8180);
             return m;
         }(),
         true, ""},
    };
}

TEST(DnsPrinter, PrintsEachCase)
{
    for (const auto& c : PrintCases())
        EXPECT_EQ(Printed(c.msg, c.verbose), c.expected) << c.what;
}

// A reply with every section and names pointing back and forth.
TestMessage FullReply()
{
    TestMessage m;
    m.Header(99, 0x8580, 1, 2, 1, 2).Question("example", 15);
    m.Pointer(12).RecordHead(15).U16(10).Labels("mx").Pointer(12).EndData();
    const uint16_t mx = uint16_t(m.Size() - 5);   // the "mx" label just written
    m.Pointer(12).RecordHead(15).U16(20).Labels("mx2").Pointer(12).EndData();
    m.Pointer(12).RecordHead(2).Labels("ns").Pointer(12).EndData();
    m.Pointer(mx).RecordHead(1).Raw(kAddr).EndData();
    m.Name("other.example").RecordHead(13).CharString("VAX").CharString("VMS").EndData();
    return m;
}

// Cut to any shorter length, a reply prints only lines the whole reply
// prints, in the same order: nothing is read from beyond the cut.
TEST(DnsPrinter, EveryShorterCutPrintsAPrefix)
{
    const TestMessage full = FullReply();
    for (bool verbose : {false, true}) {
        const std::string whole = Printed(full, verbose);
        ASSERT_NE(whole.find("mx.example."), std::string::npos);
        for (size_t n = 0; n < full.Size(); ++n) {
            StringSink out;
            PrintDnsReply(out, full.Span().first(n), verbose);
            EXPECT_EQ(whole.compare(0, out.Text().size(), out.Text()), 0) << "cut at " << n;
        }
    }
}

TEST(DnsPrinter, DumpsHexLines)
{
    const uint8_t bytes[] = {0x00, 0x1F, 0x20, 0x41, 0x7B, 0x7C, 0x7F, 0x80, 0xFF, 0x61,
                             0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x99};
    EXPECT_EQ(DumpHexLine(bytes), "00 1F 20 41 7B 7C 7F 80 FF 61 62 63 64 65 66 67 .. A{....abcdefg");
    EXPECT_EQ(DumpHexLine(std::span(bytes).first(2)), "00 1F" + std::string(43, ' ') + "..");
    EXPECT_EQ(DumpHexLine({}), std::string(48, ' '));
}

} // namespace
} // namespace corvane
