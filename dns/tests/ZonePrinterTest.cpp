// Zone-file style printing of transferred records.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include "ZonePrinter.h"
#include "TestMessage.h"

namespace corvane {
namespace {

using test::TestMessage;

std::string Padded(std::string text) { return text + std::string(15 - text.size(), ' '); }

std::string WithoutClock(const std::string& text)
{
    return std::regex_replace(text, std::regex(" at [0-9]{2}:[0-9]{2}:[0-9]{2}\r\n"), " at TIME\r\n");
}

void Soa(TestMessage& m, std::string_view owner, uint32_t serial)
{
    m.Name(owner).RecordHead(6).Name("ns1.corvane.test").Name("hostmaster.corvane.test");
    m.U32(serial).U32(3600).U32(900).U32(604800).U32(300).EndData();
}

// One transfer message holding a whole zone, its closing SOA and a record after it.
TestMessage Transfer()
{
    TestMessage m;
    m.Header(5, 0x8400, 1, 17).Question("corvane.test", 252);
    Soa(m, "corvane.test", 7);
    m.Name("corvane.test").RecordHead(2).Name("ns1.corvane.test").EndData();
    m.Name("corvane.test").RecordHead(15).U16(200).Name("mx.corvane.test").EndData();
    m.Name("www.corvane.test").RecordHead(1).Raw("\xC6\x33\x64\x07").EndData();
    m.Name("www.CORVANE.test").RecordHead(1).Raw("\xC6\x33\x64\x08").EndData();
    m.Name("host.corvane.test").RecordHead(13).CharString("PC").CharString("DOS").EndData();
    m.Name("host.corvane.test").RecordHead(11).Raw("\xC6\x33\x64\x09").U8(6).U32(0x01000440).EndData();
    m.Name("txt.corvane.test").RecordHead(16).CharString("shown").EndData();
    m.Name("v6.corvane.test").RecordHead(28).Raw(std::string(16, '\1')).EndData();
    m.Name("corvane.test").RecordHead(1).Raw("\xC6\x33\x64\x01").EndData();
    m.Name("alias.other.example").RecordHead(5).Name("www.corvane.test").EndData();
    m.Name("m.corvane.test").RecordHead(14).Name("admin.corvane.test").Name("errors.corvane.test").EndData();
    Soa(m, "sub.corvane.test", 9);
    m.Name("afs.corvane.test").RecordHead(18).U16(1).Name("afsdb.corvane.test").EndData();
    m.Name("chaos.corvane.test").RecordHead(1, 3).Raw("\xC6\x33\x64\x02").EndData();
    Soa(m, "corvane.test", 7);
    m.Name("after.corvane.test").RecordHead(1).Raw("\xC6\x33\x64\x03").EndData();
    return m;
}

TEST(ZonePrinter, PrintsAZoneFileUntilTheClosingSoa)
{
    const TestMessage m = Transfer();
    StringSink out;
    ZonePrinter printer(out, "corvane.test", "127.0.10.53");
    ByteReader r(m.Span());
    r.Skip(12 + 18);   // header and question
    ZonePrinter::Step step = ZonePrinter::Step::Printed;
    int records = 0;
    while (records < 17 && (step = printer.PrintRecord(r)) == ZonePrinter::Step::Printed)
        ++records;
    EXPECT_EQ(step, ZonePrinter::Step::Closed);
    EXPECT_EQ(printer.Count(), 15u);
    const std::string blank(15, ' ');
    EXPECT_EQ(WithoutClock(out.Text()),
              "; zone \"corvane.test\" last serial 7\r\n"
              "; from 127.0.10.53 at TIME\r\n"
              "$ORIGIN test.\r\n"
              "corvane         IN SOA   ns1.corvane.test. hostmaster.corvane.test. (\r\n"
              "                7 3600 900 604800 300)\r\n" +
                  blank + " IN NS    ns1.corvane.test.\r\n" +          // apex before $ORIGIN: four blanks
                  blank + " IN MX    200 mx.corvane.test.\r\n" +       // same owner again: empty
                  "$ORIGIN corvane.test\r\n" +
                  Padded("www") + " IN A     198.51.100.7\r\n" +
                  blank + " IN A     198.51.100.8\r\n" +
                  Padded("host") + " IN HINFO \"PC\" \"DOS\"\r\n" +
                  blank + " IN WKS   198.51.100.9 TCP echo,ftp,smtp\r\n" +
                  Padded("txt") + " IN TXT   \"shown\"\r\n" +
                  Padded("v6") + " IN AAAA  101:101:101:101:101:101:101:101\r\n" +
                  Padded("@") + " IN A     198.51.100.1\r\n" +
                  "alias.other.example. IN CNAME www.corvane.test.\r\n" +
                  Padded("m") + " IN MINFO admin.corvane.test. errors.corvane.test.\r\n" +
                  "$ORIGIN corvane.test.\r\n"
                  "sub             IN SOA   ns1.corvane.test. hostmaster.corvane.test. (\r\n"
                  "                9 3600 900 604800 300)\r\n" +
                  Padded("afs") + " IN AFSDB 1 afsdb.corvane.test.\r\n" +
                  Padded("chaos") + " CH A     198.51.100.2\r\n");
}

TEST(ZonePrinter, ARecordThatCannotBeFoundIsNotTaken)
{
    TestMessage m;
    m.Header(5, 0x8400, 0, 2);
    const size_t loop = m.Size();
    m.Labels("x").Pointer(uint16_t(loop)).RecordHead(1).Raw("abcd").EndData();   // owner in a loop
    const size_t cut = m.Size();
    m.Name("cut.corvane.test").U16(1).U16(1).U32(0).U16(50).Raw("abcd");         // data past the end
    StringSink out;
    ZonePrinter printer(out, "corvane.test", "127.0.10.53");
    for (size_t at : {loop, cut}) {
        ByteReader r(m.Span(), at, m.Size());
        EXPECT_EQ(printer.PrintRecord(r), ZonePrinter::Step::Failed) << at;
        EXPECT_EQ(r.Pos(), at);
    }
    EXPECT_EQ(out.Text(), "");
    EXPECT_EQ(printer.Count(), 0u);
}

// Lines of a transfer fed record by record; the owner column depends on the
// records before, so each case is a whole little transfer.
std::string Listed(const std::function<void(TestMessage&)>& records)
{
    TestMessage m;
    m.Header(5, 0x8400, 0, 0);
    records(m);
    StringSink out;
    ZonePrinter printer(out, "corvane.test", "127.0.10.53");
    ByteReader r(m.Span(), 12, m.Size());
    while (!r.AtEnd() && printer.PrintRecord(r) == ZonePrinter::Step::Printed) {
    }
    return WithoutClock(out.Text());
}

TEST(ZonePrinter, ShowsWhatTheRecordsHold)
{
    const std::string origin = "$ORIGIN corvane.test\r\n";
    struct Case {
        const char* what;
        std::function<void(TestMessage&)> records;
        std::string listed;
    } cases[] = {
        {"WKS ports without a name by number",
         [](TestMessage& m) {
             std::string bitmap(56, '\0');
             bitmap[2] = '\x04';    // 21 ftp
             bitmap[3] = '\x40';    // 25 smtp
             bitmap[10] = '\x80';   // 80
             bitmap[55] = '\x01';   // 447
             m.Name("w.corvane.test").RecordHead(11).Raw("\xC6\x33\x64\x09").U8(17).Raw(bitmap).EndData();
             m.Name("w.corvane.test").RecordHead(11).Raw("\xC6\x33\x64\x09").U8(99).U8(0x80).EndData();
         },
         origin + Padded("w") + " IN WKS   198.51.100.9 UDP ftp,smtp,80,447\r\n" + Padded("") +
             " IN WKS   198.51.100.9 0\r\n"},
        {"control bytes and quotes inside HINFO and ISDN strings",
         [](TestMessage& m) {
             m.Name("h.corvane.test").RecordHead(13).CharString("P\"C\r\n").CharString("\x1B[2J\x7F").EndData();
             m.Name("i.corvane.test").RecordHead(20).CharString("150\t862").CharString("0\\4").EndData();
         },
         origin + Padded("h") + " IN HINFO \"P\\\"C\\013\\010\" \"\\027[2J\\127\"\r\n" + Padded("i") +
             " IN ISDN  \"150\\009862\" \"0\\\\4\"\r\n"},
        {"a dot inside a label is no zone boundary",
         [](TestMessage& m) {
             m.U8(9).Raw("x.corvane").U8(4).Raw("test").U8(0).RecordHead(1).Raw("\xC6\x33\x64\x01").EndData();
             m.U8(3).Raw("a.b").U8(7).Raw("corvane").U8(4).Raw("test").U8(0);
             m.RecordHead(1).Raw("\xC6\x33\x64\x02").EndData();
         },
         origin + "x\\.corvane.test. IN A     198.51.100.1\r\n" + Padded("a\\.b") + " IN A     198.51.100.2\r\n"},
        {"an SOA owner split at its first real dot",
         [](TestMessage& m) {
             m.U8(3).Raw("a.b").U8(7).Raw("corvane").U8(4).Raw("test").U8(0);
             m.RecordHead(6).Name("ns1.corvane.test").Name("hostmaster.corvane.test");
             m.U32(1).U32(2).U32(3).U32(4).U32(5).EndData();
         },
         "; zone \"corvane.test\" last serial 1\r\n"
         "; from 127.0.10.53 at TIME\r\n"
         "$ORIGIN corvane.test.\r\n"
         "a\\.b            IN SOA   ns1.corvane.test. hostmaster.corvane.test. (\r\n"
         "                1 2 3 4 5)\r\n"},
        {"unreadable data between readable records",
         [](TestMessage& m) {
             m.Name("a.corvane.test").RecordHead(1).Raw("\xC6\x33\x64\x01").EndData();
             m.Name("short.corvane.test").RecordHead(1).Raw("ab").EndData();
             m.Name("short.corvane.test").RecordHead(6).Name("ns1").EndData();
             m.Name("a.corvane.test").RecordHead(1).Raw("\xC6\x33\x64\x02").EndData();
         },
         origin + Padded("a") + " IN A     198.51.100.1\r\n" +
             "; unreadable A record for short.corvane.test.: \\# 2 6162\r\n"
             "; unreadable SOA record for short.corvane.test.: \\# 5 036E733100\r\n" +
             Padded("") + " IN A     198.51.100.2\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Listed(c.records), c.listed) << c.what;
}

} // namespace
} // namespace corvane
