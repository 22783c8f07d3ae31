// Numbered-insert expansion (FormatMessageText) and the printf-style helpers.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Messages.h"

namespace corvane {
namespace {

struct FormatCase {
    const char* name;
    std::string_view format;
    std::vector<MessageArg> args;
    const char* expected;   // nullptr: the expansion must fail
};

// ctest lists the case by its name rather than as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// FormatMessageText takes an initializer_list; the cases hold vectors. Up to
// ten inserts are enough for every case.
bool Expand(std::string& out, std::string_view format, const std::vector<MessageArg>& a)
{
    auto at = [&](size_t i) { return i < a.size() ? a[i] : MessageArg(std::string_view("<unused>")); };
    switch (a.size()) {
    case 0: return FormatMessageText(out, format, {});
    case 1: return FormatMessageText(out, format, {at(0)});
    case 2: return FormatMessageText(out, format, {at(0), at(1)});
    case 3: return FormatMessageText(out, format, {at(0), at(1), at(2)});
    case 4: return FormatMessageText(out, format, {at(0), at(1), at(2), at(3)});
    default:
        return FormatMessageText(out, format,
                                 {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9)});
    }
}

std::vector<MessageArg> Ten()
{
    std::vector<MessageArg> args;
    for (std::string_view s : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"})
        args.emplace_back(s);
    return args;
}

using SV = std::string_view;
using LL = long long;
using ULL = unsigned long long;

const FormatCase kCases[] = {
    {"PlainText", "no inserts", {}, "no inserts"},
    {"StringInsert", "host %1!s! down", {SV("a.b")}, "host a.b down"},
    {"BareInsertIsString", "[%1]", {SV("x")}, "[x]"},
    {"InsertsInAnyOrderAndRepeated", "%2!s!-%1!s!-%2!s!", {SV("one"), SV("two")}, "two-one-two"},
    {"PingLine", "ping %1!-18s! packet %2!-12u! round trip time = %3!-u! ms.",
     {SV("127.0.0.1"), ULL(7), ULL(12)},
     "ping 127.0.0.1          packet 7            round trip time = 12 ms."},
    {"LeftAlignedSigned", "<%1!-6d!>", {LL(-42)}, "<-42   >"},
    {"RightAlignedWidth", "<%1!5s!>", {SV("abc")}, "<  abc>"},
    {"Precision", "<%1!.2s!>", {SV("abcdef")}, "<ab>"},
    {"ZeroPaddedHex", "%1!08X!", {ULL(255)}, "000000FF"},
    {"LowerHex", "%1!x!", {LL(255)}, "ff"},
    {"LongModifier", "Found %1!ld! matches", {LL(3)}, "Found 3 matches"},
    {"UnsignedLongModifier", "%1!lu!", {ULL(4000000000ULL)}, "4000000000"},
    {"NegativeAsUnsignedIs32Bit", "%1!u!", {LL(-1)}, "4294967295"},
    {"NegativeAsHexIs32Bit", "%1!x!", {LL(-2)}, "fffffffe"},
    {"SixtyFourBitModifier", "%1!I64u!", {LL(-1)}, "18446744073709551615"},
    {"LargeValuesNotCut", "%1!u!", {ULL(5000000000ULL)}, "5000000000"},
    {"UnsignedAsSignedIs32Bit", "%1!d!", {ULL(0xFFFFFFFFULL)}, "-1"},
    {"Character", "%1!c!", {LL(65)}, "A"},
    {"Percent", "100%% sure", {}, "100% sure"},
    {"TrailingPercentKept", "50%", {}, "50%"},
    {"NewLine", "a%nb", {}, "a\r\nb"},
    {"Tab", "a%tb", {}, "a\tb"},
    {"CarriageReturn", "a%rb", {}, "a\rb"},
    {"Blank", "a%bb", {}, "a b"},
    {"Punctuation", "%.%!% ", {}, ".! "},
    {"InsertThenBang", "%1!d! of %2!d! agree: %3%!", {LL(4), LL(5), SV("yes")}, "4 of 5 agree: yes!"},
    {"ZeroEndsText", "kept%0dropped %1", {}, "kept"},
    {"TwoDigitInsert", "%10", Ten(), "j"},
    {"InsertNumberHasTwoDigitsAtMost", "%100", Ten(), "j0"},
    {"MissingInsert", "%2", {SV("only one")}, nullptr},
    {"NoInsertsGiven", "%1!s!", {}, nullptr},
    {"IntegerForString", "%1!s!", {LL(1)}, nullptr},
    {"IntegerForBareInsert", "%1", {ULL(1)}, nullptr},
    {"StringForInteger", "%1!u!", {SV("1")}, nullptr},
    {"StringForCharacter", "%1!c!", {SV("A")}, nullptr},
    {"UnterminatedSpec", "%1!s", {SV("x")}, nullptr},
    {"EmptySpec", "%1!!", {SV("x")}, nullptr},
    {"FloatConversion", "%1!f!", {LL(1)}, nullptr},
    {"StarWidth", "%1!*d!", {LL(1)}, nullptr},
    {"TrailingSpecText", "%1!dx!", {LL(1)}, nullptr},
    {"HugeWidth", "%1!999999d!", {LL(1)}, nullptr},
    {"UnknownLetterEscape", "%q", {}, nullptr},
    {"PrintfStyleIsNoInsert", "Ping %s", {SV("x")}, nullptr},
};

class FormatMessageTextCase : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatMessageTextCase, Expands)
{
    const FormatCase& c = GetParam();
    std::string out = "untouched";
    const bool ok = Expand(out, c.format, c.args);
    if (c.expected) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(out, c.expected);
    } else {
        EXPECT_FALSE(ok);
        EXPECT_EQ(out, "untouched");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FormatMessageTextCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

TEST(FormatMessageText, TakesEveryIntegerTypeThroughIntArg)
{
    std::string out;
    const uint32_t count = 4000000000U;
    const uint16_t port = 389;
    const int8_t small = -3;
    ASSERT_TRUE(FormatMessageText(out, "%1!u! %2!u! %3!d!", {IntArg(count), IntArg(port), IntArg(small)}));
    EXPECT_EQ(out, "4000000000 389 -3");
}

TEST(FormatMessageText, TextInsertNeedNotBeTerminated)
{
    const std::string_view host = std::string_view("hostname-and-more").substr(0, 8);
    std::string out;
    ASSERT_TRUE(FormatMessageText(out, "[%1!s!]", {host}));
    EXPECT_EQ(out, "[hostname]");
}

TEST(FormatPrintf, GrowsBeyondAnyFixedBuffer)
{
    const std::string big(5000, 'x');
    const std::string out = FormatPrintf("<%s|%d>", big.c_str(), 7);
    EXPECT_EQ(out.size(), big.size() + 4);
    EXPECT_EQ(out.substr(out.size() - 3), "|7>");
}

TEST(FormatMessage, ExpandsTheMessageText)
{
    EXPECT_EQ(FormatMessage(11256, "nowhere"), "Failed to resolve name nowhere\r\n");
    EXPECT_EQ(FormatMessage(57713, "127.0.0.1"), "Ping 127.0.0.1");
}

TEST(FormatMessage, MissingMessageGivesTheDebugTextNotAFormat)
{
    // The debug text holds "%u": used as a format it would read a missing argument.
    EXPECT_EQ(FormatMessage(59999, "ignored"), "59999 DEBUG - Unable to load string");
}

} // namespace
} // namespace corvane
