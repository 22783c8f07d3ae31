// Every lookup type and the zone listing against a real name server (BIND,
// started by the peer_dns fixture on 127.0.10.53 with the zones of
// tests/peers/dns).
#include <gtest/gtest.h>

#include <regex>
#include "DnsTables.h"
#include "LookupHarness.h"
#include "PeerZones.h"

namespace corvane::test {
namespace {

const std::string kServer = "127.0.10.53";
const std::string kComplete = "\r\n**complete**\r\n";

std::string Lookup(const std::string& name, int type, bool verbose = false)
{
    LookupHarness h;
    return h.Run(h.Job(kServer, name, type, verbose));
}

bool Has(const std::string& text, const std::string& line) { return text.find(line + "\r\n") != std::string::npos; }

TEST(DnsNamed, EachQueryType)
{
    struct Case {
        const char* name;
        int type;
        std::vector<std::string> lines;   // present, any order
    } cases[] = {
        {"www.corvane.test", kLookupA, {"www.corvane.test.", "    198.51.100.7", "    198.51.100.8"}},
        {"corvane.test.", kLookupALL,
         {"corvane.test.", "    nameserver = ns1.corvane.test.", "    200, mx.corvane.test.", "    198.51.100.1",
          "    HINFO = \"PC\" \"DOS\"", "    mailaddress = hostmaster.corvane.test."}},
        {"alias.corvane.test", kLookupCNAME, {"alias.corvane.test.", "    alias = www.corvane.test."}},
        {"host.corvane.test", kLookupHINFO, {"host.corvane.test.", "    HINFO = \"VAX\" \"VMS\""}},
        {"corvane.test", kLookupMX, {"corvane.test.", "    200, mx.corvane.test."}},
        {"corvane.test", kLookupNS, {"corvane.test.", "    nameserver = ns1.corvane.test."}},
        {"9.100.51.198.in-addr.arpa", kLookupPTR, {"9.100.51.198.in-addr.arpa.", "    host = host.corvane.test."}},
        {"corvane.test", kLookupSOA,
         {"corvane.test.", "    nameserver = ns1.corvane.test.", "    mailaddress = hostmaster.corvane.test.",
          "    serial number= 2024010101, refresh = 3600, retry = 900,", "    expire = 604800, minimum = 300."}},
        // A of a dotted address asks for its PTR; PTR of a name asks for its A.
        {"198.51.100.7", kLookupA, {"7.100.51.198.in-addr.arpa.", "    host = www.corvane.test."}},
        {"mx.corvane.test", kLookupPTR, {"mx.corvane.test.", "    198.51.100.25"}},
    };
    for (const auto& c : cases) {
        const std::string text = Lookup(c.name, c.type);
        for (const auto& line : c.lines)
            EXPECT_TRUE(Has(text, line)) << c.name << " type " << c.type << " lacks \"" << line << "\" in\n" << text;
        EXPECT_TRUE(text.ends_with(kComplete)) << text;
        EXPECT_EQ(text.find("HEADER:"), std::string::npos) << text;
    }
}

TEST(DnsNamed, EachQueryTypeVerbose)
{
    for (int type : {kLookupA, kLookupALL, kLookupCNAME, kLookupHINFO, kLookupMX, kLookupNS, kLookupPTR, kLookupSOA}) {
        const std::string text = Lookup(type == kLookupPTR ? "7.100.51.198.in-addr.arpa" : "corvane.test", type, true);
        EXPECT_TRUE(std::regex_search(text, std::regex("^HEADER:\r\n    opcode = QUERY, id = [0-9]+, rcode = NOERROR\r\n"
                                                      "    header flags: reply, auth. answer, want recursion.\r\n"
                                                      "    questions = 1, answers = [0-9]+, auth. records = [0-9]+, "
                                                      "additional = [0-9]+\r\nQUESTIONS:\r\n")))
            << text;
        EXPECT_TRUE(text.ends_with(kComplete)) << text;
        EXPECT_TRUE(Has(text, "ANSWERS:")) << text;
    }
    const std::string mx = Lookup("corvane.test", kLookupMX, true);
    for (const char* line : {"    corvane.test., type = MX, class = 1", "->  corvane.test.",
                             "    type = MX, class = 1, ttl = 3600, dlen = 7",
                             "    preference 200, mail exchanger = mx.corvane.test.", "ADDITIONAL RECORDS:",
                             "->  mx.corvane.test.", "    IP address = 198.51.100.25"})
        EXPECT_TRUE(Has(mx, line)) << line << " in\n" << mx;
    const std::string all = Lookup("corvane.test", kLookupALL, true);
    EXPECT_TRUE(Has(all, "    corvane.test., type = all, class = 1")) << all;
}

TEST(DnsNamed, MissingName)
{
    EXPECT_EQ(Lookup("missing.corvane.test", kLookupA), "(NAME_ERR) failed to locate missing.corvane.test.\r\n" + kComplete);
    const std::string verbose = Lookup("missing.corvane.test", kLookupA, true);
    EXPECT_TRUE(Has(verbose, "    opcode = QUERY, id = " +
                                 std::regex_replace(verbose, std::regex("(?:.|\r|\n)*id = ([0-9]+)(?:.|\r|\n)*"), "$1") +
                                 ", rcode = NAME_ERR"))
        << verbose;
    EXPECT_TRUE(Has(verbose, "AUTHORITY RECORDS:")) << verbose;
}

std::string WithoutClock(const std::string& text)
{
    return std::regex_replace(text, std::regex(" at [0-9]{2}:[0-9]{2}:[0-9]{2}\r\n"), " at TIME\r\n");
}

TEST(DnsNamed, ZoneListing)
{
    const std::string text = WithoutClock(Lookup("corvane.test", kLookupZone, true));
    const unsigned records = RecordsInZoneFile("corvane.test");
    ASSERT_EQ(records, 25u);
    EXPECT_TRUE(text.starts_with("Connected to 127.0.10.53\r\n"
                                 "; zone \"corvane.test\" last serial 2024010101\r\n"
                                 "; from 127.0.10.53 at TIME\r\n"
                                 "$ORIGIN test.\r\n"
                                 "corvane         IN SOA   ns1.corvane.test. hostmaster.corvane.test. (\r\n"
                                 "                2024010101 3600 900 604800 300)\r\n"))
        << text;
    for (const char* line : {"$ORIGIN corvane.test", "www             IN A     198.51.100.7",
                             "                IN A     198.51.100.8", "alias           IN CNAME www.corvane.test.",
                             "host            IN A     198.51.100.9",
                             "                IN HINFO \"VAX\" \"VMS\"", "                IN WKS   198.51.100.9 TCP ftp,smtp",
                             "mx              IN A     198.51.100.25", "m               IN MINFO admin.corvane.test. errors.corvane.test.",
                             "rp              IN RP    admin.corvane.test. txt.corvane.test.",
                             "afs             IN AFSDB 1 afsdb.corvane.test.", "isdn            IN ISDN  \"150862028003217\" \"004\"",
                             "rt              IN RT    10 mx.corvane.test.", "mb              IN MB    mx.corvane.test.",
                             "txt             IN TXT   \"hello world\"", "v6              IN AAAA  2001:db8::1",
                             "_sip._tcp       IN SRV   0 5 5060 www.corvane.test.",
                             "x25             IN X25   \"311061700956\""})
        EXPECT_TRUE(Has(text, line)) << line << " in\n" << text;
    EXPECT_TRUE(text.ends_with(";** Received 25 records for corvane.test from 127.0.10.53\r\n\r\n")) << text;
}

// The types after the classic ones, asked for and listed, in the forms zone
// files write them.
TEST(DnsNamed, NewerRecordTypes)
{
    struct Case {
        const char* name;
        int type;
        std::vector<std::string> lines;
    } cases[] = {
        {"v6.rr.corvane.test", kLookupAAAA, {"v6.rr.corvane.test.", "AAAA: 2001:db8::53"}},
        {"multi.rr.corvane.test", kLookupTXT,
         {"multi.rr.corvane.test.", "TXT: \"first string\" \"say \\\"hi\\\"\" \"back\\\\slash\" \"tab\\009end\""}},
        {"_ldap._tcp.rr.corvane.test", kLookupSRV, {"_ldap._tcp.rr.corvane.test.", "SRV: 10 60 389 ldap.rr.corvane.test."}},
        {"rr.corvane.test", kLookupALL,
         {"CAA: 0 issue \"ca.example.net\"", "TXT: \"v=spf1 -all\"", "    nameserver = ns1.corvane.test."}},
        {"private.rr.corvane.test", kLookupALL, {"TYPE65280: \\# 4 0A000001"}},
        {"naptr.rr.corvane.test", kLookupALL, {"NAPTR: 100 10 \"U\" \"E2U+sip\" \"!^.*$!sip:info@corvane.test!\" ."}},
    };
    for (const auto& c : cases) {
        const std::string text = Lookup(c.name, c.type);
        for (const auto& line : c.lines)
            EXPECT_TRUE(Has(text, line)) << c.name << " lacks \"" << line << "\" in\n" << text;
        EXPECT_TRUE(text.ends_with(kComplete)) << text;
    }

    const std::string zone = Lookup("rr.corvane.test", kLookupZone);
    const std::string hex = "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";
    for (const std::string& line : std::vector<std::string>{
             "                IN CAA   0 issue \"ca.example.net\"", "                IN TXT   \"v=spf1 -all\"",
          "multi           IN TXT   \"first string\" \"say \\\"hi\\\"\" \"back\\\\slash\" \"tab\\009end\"",
          "v6              IN AAAA  2001:db8::53", "_ldap._tcp      IN SRV   10 60 389 ldap.rr.corvane.test.",
          "naptr           IN NAPTR 100 10 \"U\" \"E2U+sip\" \"!^.*$!sip:info@corvane.test!\" .",
          "sshfp           IN SSHFP 4 2 " + hex, "tlsa            IN TLSA  3 1 1 " + hex,
          "uri             IN URI   10 1 \"https://www.corvane.test/\"", "kx              IN KX    10 ldap.rr.corvane.test.",
          "isdn            IN ISDN  \"150862028003217\"", "x25             IN X25   \"311061700956\"",
          "wks             IN WKS   198.51.100.9 TCP ftp,smtp,80,443", "dotted\\.label   IN TXT   \"one label\"",
          "private         IN TYPE65280 \\# 4 0A000001"})
        EXPECT_TRUE(Has(zone, line)) << line << " in\n" << zone;
    EXPECT_NE(zone.find(" IN DS    12345 13 2 " + hex + "\r\n"), std::string::npos) << zone;
    EXPECT_EQ(zone.find("; unreadable"), std::string::npos) << zone;
    const unsigned records = RecordsInZoneFile("rr.corvane.test");
    EXPECT_TRUE(zone.ends_with(";** Received " + std::to_string(records) + " records for rr.corvane.test from " +
                               kServer + "\r\n\r\n"))
        << zone;
}

TEST(DnsNamed, ZoneListingOfManyMessages)
{
    LookupHarness h;
    const std::string text = h.Run(h.Job(kServer, "big.corvane.test", kLookupZone));
    const unsigned records = RecordsInZoneFile("big.corvane.test");
    ASSERT_GT(records, 2000u);   // BIND sends about 659 such records a message
    EXPECT_TRUE(text.ends_with(";** Received " + std::to_string(records) + " records for big.corvane.test from " +
                               kServer + "\r\n\r\n"))
        << text.substr(text.size() - std::min<size_t>(text.size(), 300));
    const std::regex host("\nh[0-9]+ +IN A ");
    const auto hosts = std::distance(std::sregex_iterator(text.begin(), text.end(), host), std::sregex_iterator());
    EXPECT_EQ(hosts, records - 3);   // SOA, NS and ns1 besides the hosts
}

TEST(DnsNamed, ZoneListingOfANetworkAndARefusal)
{
    const std::string reverse = Lookup("198.51.100", kLookupZone);
    EXPECT_TRUE(reverse.ends_with(";** Received 4 records for 100.51.198.in-addr.arpa from 127.0.10.53\r\n\r\n"))
        << reverse;
    EXPECT_TRUE(Has(reverse, "7               IN PTR   www.corvane.test.")) << reverse;
    EXPECT_EQ(Lookup("notserved.example", kLookupZone),
              "ERROR: Got a REFUSED response from 127.0.10.53 for notserved.example\r\n\r\n");
}

} // namespace
} // namespace corvane::test
