// The WinNet rules that need no network: the keywords and their masks, the
// lines of a server description, names from the network in smb:// addresses.
#include <gtest/gtest.h>

#include "NetworkItems.h"
#include "ServerInfo.h"
#include "SmbSession.h"

namespace corvane::test {
namespace {

TEST(WinNetRules, KeywordsSelectTheirMasksInAnyCaseAndOtherTextNamesAServer)
{
    EXPECT_EQ(NetworkItemKeywords(), (std::vector<std::string>{"all", "domains", "networks", "servers", "shares"}));
    const struct { const char* text; std::optional<unsigned> mask; } cases[] = {
        {"all", 15u}, {"networks", 1u}, {"domains", 2u}, {"servers", 4u}, {"shares", 8u},
        {"SHARES", 8u}, {"Domains", 2u},
        {"share", std::nullopt}, {"servers ", std::nullopt}, {"SMBSRV", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NetworkItemMask(c.text), c.mask) << '"' << c.text << '"';
}

TEST(WinNetRules, ServerDescriptionLines)
{
    ServerInfo full;
    full.hasName = true;
    full.name = "SMBSRV";
    full.versionMajor = 6;
    full.versionMinor = 1;
    full.type = 0x809a03;   // workstation, server and bits without a line
    full.hasComment = true;
    full.comment = "Files";
    ServerInfo roles = full;
    roles.type = 0x1f;
    roles.hasComment = false;
    ServerInfo hostile = full;
    hostile.name = "EVIL\x1b[2J";
    hostile.comment = "line\r\nbreak\x07";
    ServerInfo nameless = full;
    nameless.hasName = false;
    ServerInfo invalid;
    invalid.status = kNerrInvalidComputer;
    ServerInfo failed;
    failed.status = 1003;
    using Lines = std::vector<std::string>;
    const struct { const char* what; ServerInfo info; std::string requested; Lines lines; } cases[] = {
        {"name, version, type lines, comment", full, "smbsrv",
         {"SMBSRV", "WinNet Version 6.1", "  Workstation", "  Server", "Files"}},
        {"every role, no comment", roles, "x",
         {"SMBSRV", "WinNet Version 6.1", "  Workstation", "  Server", "  SQL Server", "  Domain Controller",
          "  Domain Backup"}},
        {"network text escaped", hostile, "x",
         {"EVIL<27>[2J", "WinNet Version 6.1", "  Workstation", "  Server", "line\r\nbreak<7>"}},
        {"success without a name", nameless, "x", {"Failed to get info."}},
        {"invalid name, quoted and escaped", invalid, "no\x1bsuch", {"Invalid server name \"no<27>such\""}},
        {"any other error", failed, "x", {"Failed to get info. 1003"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServerInfoLines(c.info, c.requested), c.lines) << c.what;
}

TEST(WinNetRules, NamesFromTheNetworkStayOnePartOfAnAddress)
{
    EXPECT_EQ(SmbUrlPart("SMBSRV"), "SMBSRV");
    EXPECT_EQ(SmbUrlPart("a-b.c_d~"), "a-b.c_d~");
    EXPECT_EQ(SmbUrlPart("user@host/share?x:1"), "user%40host%2Fshare%3Fx%3A1");
    EXPECT_EQ(SmbUrlPart("K\xc3\xa4se %"), "K%C3%A4se%20%25");
}

} // namespace
} // namespace corvane::test
