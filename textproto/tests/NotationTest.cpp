// The probe's escape and pattern notations, its trace filter and the TIME
// protocol's clock, as tables.
#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>

#include <ctime>
#include "ProbeNotation.h"
#include "TimeProtocol.h"

namespace corvane {
namespace {

using namespace std::string_literals;

TEST(ProbeEscapes, DecodeAsTheNotationSays)
{
    struct Case {
        std::string command, sent;
    } cases[] = {
        {"QUIT\\R\\N", "QUIT\r\n"},
        {"QUIT%13%10", "QUIT\r\n"},
        {"quit\\r\\n", "quit\r\n"},
        {"a\\tb", "a\tb"},
        {"a\\Tb", "a\tb"},                   // upper case too
        {"a\\\\b", "a\\b"},
        {"\\M\\J", "\r\n"},                 // caret notation
        {"\\m\\j", "\r\n"},                 // upper case first
        {"\\[", "\x1b"},
        {"\\1", "\xf1"},                    // '1' - 64 wraps
        {"%65%66", "AB"},
        {"%321", "A"},                      // modulo 256
        {"%0", "\0"s},
        {"%65x", "Ax"},
        {"100%", "100"},                    // a percent before anything else is dropped
        {"50%x", "50x"},
        {"%\\n", "\n"},                     // ... and the next character decoded as usual
        {"end\\", "end"},                   // a lone backslash at the end adds nothing
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeProbeEscapes(c.command), c.sent) << c.command;
}

TEST(ProbePatterns, MatchAsTheNotationSays)
{
    struct Case {
        std::string reply, pattern;
        bool matches;
    } cases[] = {
        {"+OK ready", "+", true},
        {"-ERR", "+", false},
        {"anything", "", true},
        {"", "", true},
        {"x", "?", true},
        {"", "?", false},                   // "?" needs a character
        {"abc", "a?c", true},
        {"ab", "a?c", false},
        {"abc", "abcd", false},
        {"ABC", "abc", false},              // case matters
        {"x\\y", "x\\\\y", true},           // an escaped backslash matches one backslash
        {"x\\y", "x\\\\z", false},
        {"\n", "\\J", true},                // caret notation only:
        {"\n", "\\N", false},               // "\N" is not LF here
        {"\x0e", "\\N", true},
        {"\r\n", "%13%10", true},
        {"\r\n", "%13%11", false},
        {"x", "%x", true},
        {"%", "%%", true},
        {"\x41", "%321", true},
        {"abz", "ab\\", true},              // a dangling escape stands for nothing
        {"2020/06/09 17:51:28\r\n", "?", true},
        {"220 mail", "2?0 ", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchProbeReply(c.reply, c.pattern), c.matches) << '"' << c.reply << "\" against \"" << c.pattern << '"';
}

TEST(ProbeTrace, KeepsLineEndsAndPrintablesAndNumbersTheRest)
{
    EXPECT_EQ(FilterForTrace("A\tB ~\r\n\x7f\x01\xff"), "A<09>B ~\r\n<127><01><255>");
}

TEST(TimeProtocol, DecodesSecondsSince1900)
{
    const uint8_t reply[] = {0xE2, 0x8A, 0x2E, 0x80, 0x99};
    int32_t t = 0;
    ASSERT_TRUE(DecodeTimeReply(reply, t));
    EXPECT_EQ(t, 1591717888);   // 2020-06-09 15:51:28 UTC
    std::time_t tt = t;
    std::tm utc{};
    gmtime_r(&tt, &utc);
    EXPECT_EQ(utc.tm_year + 1900, 2020);
    EXPECT_EQ(utc.tm_mon + 1, 6);
    EXPECT_EQ(utc.tm_mday, 9);
    EXPECT_EQ(utc.tm_hour * 3600 + utc.tm_min * 60 + utc.tm_sec, 15 * 3600 + 51 * 60 + 28);
}

TEST(TimeProtocol, WrapsModulo32BitsAndRefusesShortReplies)
{
    const uint8_t epoch1900[] = {0, 0, 0, 0};
    int32_t t = 0;
    ASSERT_TRUE(DecodeTimeReply(epoch1900, t));
    EXPECT_EQ(t, 2085978496);   // 0 - 2208988800 modulo 2^32
    const uint8_t unixEpoch[] = {0x83, 0xAA, 0x7E, 0x80};
    ASSERT_TRUE(DecodeTimeReply(unixEpoch, t));
    EXPECT_EQ(t, 0);
    const uint8_t shortReply[] = {0x83, 0xAA, 0x7E};
    EXPECT_FALSE(DecodeTimeReply(shortReply, t));
    EXPECT_FALSE(DecodeTimeReply({}, t));
}

TEST(TimeProtocol, FormatsLocalTime)
{
    const int32_t t = 1591717888;
    std::time_t tt = t;
    std::tm local{};
    localtime_r(&tt, &local);
    char want[64];
    std::snprintf(want, sizeof want, "%04d/%02d/%02d %02d:%02d:%02d\r\n", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    EXPECT_EQ(FormatLocalTime(t), want);
    // Local time, not UTC: in a zone two hours east the same instant reads 17:51.
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    ::setenv("TZ", "CVT-2", 1);
    ::tzset();
    const std::string east = FormatLocalTime(t);
    if (old)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
    EXPECT_EQ(east, "2020/06/09 17:51:28\r\n");
}

} // namespace
} // namespace corvane
