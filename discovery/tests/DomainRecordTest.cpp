// The domain record read out of a whois report, as a table of reports.
#include <gtest/gtest.h>
#include "DomainRecord.h"

namespace corvane {
namespace {

using Servers = std::vector<std::pair<std::string, std::string>>;

TEST(DomainRecord, FieldsServersAndContactsFromTheReportsLines)
{
    const struct {
        const char* what;
        std::string report;
        std::string domain, updated, created, database;
        Servers servers;
        std::string contact;
    } cases[] = {
        {"a full record, CR LF lines",
         "   Domain Name: EXAMPLE.TEST\r\n   Record last updated on 12-Mar-99.\r\n   Record created on 01-Feb-95.\r\n"
         "   Database last updated on 13-Mar-99 04:10:35 EST.\r\n\r\n   Domain servers in listed order:\r\n\r\n"
         "   NS1.EXAMPLE.TEST\t198.51.100.1\r\n   NS2.EXAMPLE.TEST\t\t198.51.100.2\r\n\r\n   NOT.A.SERVER\t1\r\n",
         "EXAMPLE.TEST", "12-Mar-99", "01-Feb-95", "13-Mar-99 04:10:35 EST",
         {{"198.51.100.1", "NS1.EXAMPLE.TEST"}, {"198.51.100.2", "NS2.EXAMPLE.TEST"}}, ""},
        {"contacts: the line and two more, a blank line after each",
         "Technical Contact:\nRoe, Bo\nbo@example.test\nignored line\nBilling Contact:\nX\n",
         "", "", "", "", {}, "Technical Contact:\r\nRoe, Bo\r\nbo@example.test\r\n\r\nBilling Contact:\r\nX\r\n\r\n"},
        {"a server line without a tab fills the first column",
         "Domain servers in listed order:\nNS.EXAMPLE.TEST\n", "", "", "", "", {{"NS.EXAMPLE.TEST", ""}}, ""},
        {"lines too short for their cuts leave the field empty", "Domain Name:\nRecord created on\n", "", "", "", "",
         {}, ""},
        {"nothing of a record", "No match for \"X\".\r\n", "", "", "", "", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DomainRecord r = ParseDomainRecord(c.report);
        EXPECT_EQ(r.domainName, c.domain);
        EXPECT_EQ(r.recordUpdated, c.updated);
        EXPECT_EQ(r.recordCreated, c.created);
        EXPECT_EQ(r.databaseUpdated, c.database);
        EXPECT_EQ(r.servers, c.servers);
        EXPECT_EQ(r.contact, c.contact);
    }
}

TEST(DomainRecord, ALineIsReadAsItsFirst254Characters)
{
    const std::string longName(300, 'A');
    const DomainRecord r = ParseDomainRecord("Domain Name: " + longName + "\n");
    EXPECT_EQ(r.domainName, std::string(254 - 13, 'A'));
}

} // namespace
} // namespace corvane
