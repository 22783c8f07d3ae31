// Bytes from a message written as zone-file text.
#include <gtest/gtest.h>

#include "DnsText.h"

namespace corvane {
namespace {

std::span<const uint8_t> Span(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

TEST(DnsText, EscapesLabelsAndStrings)
{
    struct Case {
        std::string_view bytes;
        const char* label;    // AppendLabelText
        const char* quoted;   // AppendQuotedText
    } cases[] = {
        {"www", "www", "\"www\""},
        {"a.b", "a\\.b", "\"a.b\""},                      // one label, not two
        {"a\\b", "a\\\\b", "\"a\\\\b\""},
        {"say \"hi\"", "say \"hi\"", "\"say \\\"hi\\\"\""},
        {std::string_view("\0\x1F\x7F", 3), "\\000\\031\\127", "\"\\000\\031\\127\""},
        {"\r\n", "\\013\\010", "\"\\013\\010\""},
        {"caf\xC3\xA9", "caf\\195\\169", "\"caf\\195\\169\""},   // bytes of 0x80 and up, UTF-8 or not
        {"\x80\x9F\xFF", "\\128\\159\\255", "\"\\128\\159\\255\""},
        {" ~", " ~", "\" ~\""},
        {"", "", "\"\""},
    };
    for (const auto& c : cases) {
        std::string label = "<", quoted = "<";
        AppendLabelText(label, Span(c.bytes));
        AppendQuotedText(quoted, Span(c.bytes));
        EXPECT_EQ(label, std::string("<") + c.label) << c.label;
        EXPECT_EQ(quoted, std::string("<") + c.quoted) << c.quoted;
    }
}

TEST(DnsText, EncodesBinaryData)
{
    // RFC 4648's test vectors.
    const char* base64[] = {"", "Zg==", "Zm8=", "Zm9v", "Zm9vYg==", "Zm9vYmE=", "Zm9vYmFy"};
    const char* base32hex[] = {"", "CO", "CPNG", "CPNMU", "CPNMUOG", "CPNMUOJ1", "CPNMUOJ1E8"};
    const std::string_view foobar = "foobar";
    for (size_t n = 0; n <= foobar.size(); ++n) {
        std::string b64, b32;
        AppendBase64(b64, Span(foobar.substr(0, n)));
        AppendBase32Hex(b32, Span(foobar.substr(0, n)));
        EXPECT_EQ(b64, base64[n]) << n;
        EXPECT_EQ(b32, base32hex[n]) << n;
    }
    std::string hex;
    AppendHex(hex, Span(std::string_view("\x00\x0F\xA5\xFF", 4)));
    EXPECT_EQ(hex, "000FA5FF");
    std::string dotted;
    const uint8_t address[4] = {198, 51, 100, 0};
    AppendDottedQuad(dotted, address);
    EXPECT_EQ(dotted, "198.51.100.0");
}

TEST(DnsText, FindsTheDotsBetweenLabels)
{
    EXPECT_EQ(FirstLabelEnd("www.corvane.test."), 3u);
    EXPECT_EQ(FirstLabelEnd("a\\.b.test."), 4u);       // the escaped dot is inside the label
    EXPECT_EQ(FirstLabelEnd("a\\\\.test."), 3u);       // an escaped backslash, then a real dot
    EXPECT_EQ(FirstLabelEnd("a\\\\\\.b.test."), 6u);
    EXPECT_EQ(FirstLabelEnd("nodot"), std::string_view::npos);
    EXPECT_TRUE(IsLabelDot("x.y", 1));
    EXPECT_FALSE(IsLabelDot("x\\.y", 2));
    EXPECT_FALSE(IsLabelDot("x.y", 0));
    EXPECT_FALSE(IsLabelDot("x.y", 7));
}

} // namespace
} // namespace corvane
