// The string table: loading, error texts and the message files themselves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/Messages.h"

namespace corvane {
namespace {

TEST(LoadMessage, CopiesTheText)
{
    char buf[64];
    ASSERT_TRUE(LoadMessage(112, buf, sizeof buf));
    EXPECT_STREQ(buf, "Corvane");
}

TEST(LoadMessage, CutsToTheBuffer)
{
    char buf[5] = "????";
    EXPECT_TRUE(LoadMessage(112, buf, sizeof buf));
    EXPECT_STREQ(buf, "Corv");
    char one[1] = {'?'};
    EXPECT_TRUE(LoadMessage(112, one, 1));
    EXPECT_EQ(one[0], '\0');
}

TEST(LoadMessage, MissingIdGivesTheDebugText)
{
    char buf[64];
    EXPECT_FALSE(LoadMessage(57, buf, sizeof buf));
    EXPECT_STREQ(buf, "57 DEBUG - Unable to load string");
    char small[8];
    EXPECT_FALSE(LoadMessage(57, small, sizeof small));
    EXPECT_STREQ(small, "57 DEBU");
}

TEST(LoadMessage, SizeZeroTouchesNothing)
{
    char buf[4] = "abc";
    EXPECT_FALSE(LoadMessage(112, buf, 0));
    EXPECT_STREQ(buf, "abc");
}

TEST(Message, EscapesAreExpanded)
{
    EXPECT_EQ(Message(107), "Socket Layer:\t%s\r\n");
    EXPECT_TRUE(HasMessage(107));
    EXPECT_FALSE(HasMessage(57));
    EXPECT_EQ(Message(57), "57 DEBUG - Unable to load string");
}

TEST(ErrorText, KnownAndUnknownCodes)
{
    EXPECT_EQ(ErrorText(10004), "Timed out");
    EXPECT_EQ(ErrorText(10060), "Timed Out");
    EXPECT_EQ(ErrorText(10061), "Connection Refused");
    EXPECT_EQ(ErrorText(10035), "WSAEWOULDBLOCK");
    EXPECT_EQ(ErrorText(11013), "TTL expired during transit");
    EXPECT_EQ(ErrorText(12345), "[12345]");
    EXPECT_EQ(ErrorText(-1), "[-1]");
    EXPECT_EQ(ErrorText(0), "[0]");
}

// Socket errors have texts exactly for these numbers; others show as "[n]".
TEST(ErrorText, SocketErrorRange)
{
    auto hasText = [](int code) {
        return code == 10004 || code == 10009 || code == 10013 || code == 10014 || code == 10022 ||
               code == 10024 || (code >= 10035 && code <= 10071) || code == 10091 || code == 10092 ||
               code == 10093 || code == 10101;
    };
    for (int code = 10000; code <= 10110; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ErrorText(code) != "[" + std::to_string(code) + "]", hasText(code));
    }
}

TEST(ErrorText, EchoStatusRange)
{
    for (int code = 11001; code <= 11021; ++code)
        EXPECT_TRUE(HasMessage(code)) << code;
    EXPECT_EQ(ErrorText(11050), "IP_GENERAL_FAILURE");
    EXPECT_EQ(ErrorText(11255), "IP_PENDING");
}

TEST(ParseMessageTable, LinesCommentsAndEscapes)
{
    std::vector<size_t> bad;
    const auto lines = ParseMessageTable("# comment\n"
                                         "\n"
                                         "   \t\n"
                                         "1\tplain\n"
                                         "2\ta\\tb\\r\\n\\\\end\n"
                                         "3\tcrlf line\r\n"
                                         "4\t  leading blanks kept\n"
                                         "5\t\n"
                                         "6\tunknown \\q and trailing \\\n"
                                         "x7\tbad id\n"
                                         "8 no tab\n"
                                         "99999999999\ttoo big\n"
                                         "\tno id\n"
                                         "9\tlast line without LF",
                                         &bad);
    const std::vector<std::pair<unsigned, std::string>> expected = {
        {1, "plain"},
        {2, "a\tb\r\n\\end"},
        {3, "crlf line"},
        {4, "  leading blanks kept"},
        {5, ""},
        {6, "unknown \\q and trailing \\"},
        {9, "last line without LF"},
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(bad, (std::vector<size_t>{10, 11, 12, 13}));
}

// ---- the message files -------------------------------------------------------

std::filesystem::path MessagesDir()
{
    const char* source = std::getenv("CORVANE_SOURCE_DIR");
#ifdef CORVANE_SOURCE_TREE
    if (!source || !*source)
        source = CORVANE_SOURCE_TREE;
#endif
    return source ? std::filesystem::path(source) / "resources" / "messages" : std::filesystem::path();
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every id of every file, with the file that gave it its text first.
struct Origin {
    std::string file;
    std::string text;
};

TEST(MessageFiles, WellFormedAndConsistentAcrossFiles)
{
    const auto dir = MessagesDir();
    if (dir.empty() || !std::filesystem::is_directory(dir))
        GTEST_SKIP() << "no source tree: set CORVANE_SOURCE_DIR";
    std::map<unsigned, Origin> seen;
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".tsv")
            continue;
        ++files;
        const std::string name = entry.path().filename().string();
        std::vector<size_t> bad;
        for (const auto& [id, text] : ParseMessageTable(ReadFile(entry.path()), &bad)) {
            auto [it, added] = seen.emplace(id, Origin{name, text});
            if (!added) {
                EXPECT_EQ(it->second.text, text) << "id " << id << " in " << name << " and " << it->second.file;
            }
        }
        for (size_t line : bad)
            ADD_FAILURE() << name << ":" << line << " is neither a message, a comment nor blank";
    }
    EXPECT_GE(files, 1u);
    // And the compiled-in table is exactly what the files say.
    for (const auto& [id, origin] : seen)
        EXPECT_EQ(Message(id), origin.text) << "id " << id << " from " << origin.file;
}

} // namespace
} // namespace corvane
