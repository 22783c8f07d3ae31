// Text from the network on its way to a pane: the one escaping function,
// Latin-1 beside UTF-8, the cap that never splits a character, line ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Output.h"
#include "platform/TextDecoding.h"

namespace corvane {
namespace {

// A pane with no widget: what was appended is what its buffer holds.
class Pane final {
public:
    Pane() : m_handle(RegisterOutputPane(m_buffer, nullptr)) {}
    ~Pane() { UnregisterOutputPane(m_handle); }
    WindowHandle Handle() const { return m_handle; }
    std::string Text() const { return m_buffer->Text(); }

private:
    std::shared_ptr<OutputBuffer> m_buffer = std::make_shared<OutputBuffer>();
    WindowHandle m_handle;
};

TEST(EscapeProtocolText, ControlsAndFormattingCharactersAreShownEscaped)
{
    struct Case {
        const char* what;
        std::string in, out;
    };
    const Case cases[] = {
        {"plain text stays", "finger: no such user", "finger: no such user"},
        {"CR LF becomes one CR LF", "a\r\nb", "a\r\nb"},
        {"lone LF gets its CR", "a\nb", "a\r\nb"},
        {"lone CR is dropped", "a\rb", "ab"},
        {"tab", "a\tb", "a<9>b"},
        {"NUL", std::string("a\0b", 3), "a<0>b"},
        {"ESC of a terminal sequence", "\x1b[2J", "<27>[2J"},
        {"DEL", "a\x7f", "a<127>"},
        {"C1 control as UTF-8", "a\xc2\x9b" "2J", "a<155>2J"},
        {"C1 control as a single byte", "a\x9b" "2J", "a<155>2J"},
        {"first and last C1", "\xc2\x80\xc2\x9f", "<128><159>"},
        {"every C1 byte alone", "\x80\x85\x9f", "<128><133><159>"},
        {"right-to-left override", "abc\xe2\x80\xae" "txt.exe", "abc<8238>txt.exe"},
        {"first embedding", "\xe2\x80\xaa", "<8234>"},
        {"left-to-right isolate", "\xe2\x81\xa6" "x", "<8294>x"},
        {"pop directional isolate", "\xe2\x81\xa9", "<8297>"},
        {"no-break space of Latin-1 stays", "a\xa0" "b", "a\xa0" "b"},
        {"Latin-1 letters stay as bytes", "Jos\xe9 M\xfcller", "Jos\xe9 M\xfcller"},
        {"UTF-8 letters stay", "Jos\xc3\xa9", "Jos\xc3\xa9"},
        {"line separator", "a\xe2\x80\xa8" "b", "a<8232>b"},
        {"paragraph separator", "a\xe2\x80\xa9" "b", "a<8233>b"},
        {"neighbours of the separators and bidi ranges stay", "\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa",
         "\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa"},
        {"an overlong ESC is not a character", "\xc0\x9b", "\xc0<155>"},
        {"a four-byte character stays", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapeProtocolText(c.in), c.out) << c.what;
}

TEST(EscapeProtocolText, CarryJoinsACharacterSplitBetweenPieces)
{
    struct Case {
        const char* what;
        std::string first, second, out;
    };
    const Case cases[] = {
        {"letter", "Jos\xc3", "\xa9!", "Jos\xc3\xa9!"},
        {"C1 control", "a\xc2", "\x9b" "b", "a<155>b"},
        {"override cut after one byte", "a\xe2", "\x80\xae" "b", "a<8238>b"},
        {"override cut after two bytes", "a\xe2\x80", "\xae" "b", "a<8238>b"},
    };
    for (const Case& c : cases) {
        std::string carry;
        std::string out = EscapeProtocolText(c.first, &carry);
        EXPECT_FALSE(carry.empty()) << c.what;
        out += EscapeProtocolText(c.second, &carry);
        EXPECT_EQ(out, c.out) << c.what;
        EXPECT_TRUE(carry.empty()) << c.what;
    }
    // A stream that ends inside a sequence: the held byte is Latin-1 after all.
    std::string carry;
    EXPECT_EQ(EscapeProtocolText("end\xc3", &carry), "end");
    EXPECT_EQ(EscapeProtocolText(std::exchange(carry, {})), "\xc3");
}

TEST(AppendEscaped, TakesAtMost512CharactersAndStopsAtTheTerminator)
{
    struct Case {
        const char* what;
        std::string in;
        size_t length;
        std::string out;
    };
    const Case cases[] = {
        {"length 0: up to the NUL", std::string("ab\0cd", 5), 0, "ab"},
        {"a length: NULs included", std::string("ab\0cd", 5), 5, "ab<0>cd"},
        {"a length shorter than the text", "abcdef", 3, "abc"},
        {"at most 512 characters", std::string(600, 'm'), 0, std::string(512, 'm')},
        {"the expansion stops at 2047 bytes, before an escape that would be cut", std::string(512, '\x1f'), 0,
         [] {
             std::string s;
             for (int i = 0; i < 511; ++i)
                 s += "<31>";
             return s;
         }()},
    };
    for (const Case& c : cases) {
        Pane pane;
        AppendEscaped(pane.Handle(), c.in, c.length);
        EXPECT_EQ(pane.Text(), c.out) << c.what;
    }
    Pane pane;
    std::string utf8;
    for (int i = 0; i < 600; ++i)
        utf8 += "\xc3\xa9";
    AppendEscaped(pane.Handle(), utf8);
    EXPECT_EQ(pane.Text(), utf8.substr(0, 1024)) << "512 two-byte characters, none cut";
}

TEST(AppendNormalised, EveryLineEndBecomesCrLf)
{
    Pane pane;
    AppendNormalised(pane.Handle(), "a\rb\nc\r\nd\n\re");
    EXPECT_EQ(pane.Text(), "a\r\nb\r\nc\r\nd\r\n\r\ne");
}

TEST(TextDecoding, ValidUtf8IsKeptAnyOtherByteIsLatin1)
{
    struct Case {
        const char* what;
        std::string in, utf8;
    };
    const Case cases[] = {
        {"ASCII", "abc", "abc"},
        {"Latin-1 e acute", "Jos\xe9", "Jos\xc3\xa9"},
        {"UTF-8 e acute", "Jos\xc3\xa9", "Jos\xc3\xa9"},
        {"both in one text", "\xe9 \xc3\xa9", "\xc3\xa9 \xc3\xa9"},
        {"a lead byte without its continuation", "\xc3(", "\xc3\x83("},
        {"a lone continuation byte", "\xa9", "\xc2\xa9"},
        {"overlong slash", "\xc0\xaf", "\xc3\x80\xc2\xaf"},
        {"three-byte overlong slash", "\xe0\x80\xaf", "\xc3\xa0\xc2\x80\xc2\xaf"},
        {"a surrogate is no character", "\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80"},
        {"the last code point", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"a sequence cut short at the end", "a\xe2\x82", "a\xc3\xa2\xc2\x82"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToValidUtf8(c.in), c.utf8) << c.what;
    // A view that ends inside a character: the bytes after it in the buffer are
    // not the view's, even when they would complete the character.
    const std::string buffer = "a\xc3\xa9 \xe2\x82\xac";
    EXPECT_EQ(ToValidUtf8(std::string_view(buffer).substr(0, 2)), "a\xc3\x83");
    EXPECT_EQ(ToValidUtf8(std::string_view(buffer).substr(0, 6)), "a\xc3\xa9 \xc3\xa2\xc2\x82");
    EXPECT_EQ(DecodeUnitAt(std::string_view(buffer).substr(0, 2), 1).length, 1u);
}

TEST(TextDecoding, IncompleteTailsAndCharacterBoundaries)
{
    EXPECT_EQ(IncompleteUtf8Tail("abc"), 0u);
    EXPECT_EQ(IncompleteUtf8Tail("ab\xc3"), 1u);
    EXPECT_EQ(IncompleteUtf8Tail("ab\xe2\x82"), 2u);
    EXPECT_EQ(IncompleteUtf8Tail("ab\xf0\x9f\x98"), 3u);
    EXPECT_EQ(IncompleteUtf8Tail("ab\xe2\x82\xac"), 0u) << "complete";
    EXPECT_EQ(IncompleteUtf8Tail("ab\xe2" "a"), 0u) << "can no longer be completed";
    EXPECT_EQ(IncompleteUtf8Tail("ab\xff"), 0u) << "Latin-1 y diaeresis begins no sequence";

    const std::string euros = "\xe2\x82\xac\xe2\x82\xac";
    EXPECT_EQ(CharacterBoundaryFrom(euros, 0), 0u);
    EXPECT_EQ(CharacterBoundaryFrom(euros, 1), 3u);
    EXPECT_EQ(CharacterBoundaryFrom(euros, 2), 3u);
    EXPECT_EQ(CharacterBoundaryFrom(euros, 3), 3u);
    EXPECT_EQ(CharacterBoundaryFrom(euros, 5), 6u);
    EXPECT_EQ(CharacterBoundaryFrom("\xe9\xe9\xe9", 1), 1u) << "Latin-1: every byte is a character";

    Utf8StreamDecoder stream;
    std::string out = stream.Next("Jos\xc3");
    EXPECT_EQ(out, "Jos");
    out += stream.Next("\xa9 M\xfcller\xe2\x82");
    out += stream.Finish();
    EXPECT_EQ(out, "Jos\xc3\xa9 M\xc3\xbcller\xc3\xa2\xc2\x82");
}

TEST(OutputBuffer, TheCapNeverCutsInsideACharacter)
{
    // 27990 bytes of two-byte characters after one ASCII byte: the cut at
    // 2 x 20 = 40 falls inside a character and moves past it.
    std::string before = "x";
    while (before.size() < 27990)
        before += "\xc3\xa9";
    ASSERT_EQ(before.size(), 27991u);
    OutputBuffer buffer;
    buffer.AppendRaw(before);
    buffer.AppendRaw(std::string(20, 'y'));
    const std::string text = buffer.Text();
    EXPECT_EQ(text.size(), 27991u - 41u + 20u);
    EXPECT_EQ(text.substr(0, 4), "\xc3\xa9\xc3\xa9");
    EXPECT_EQ(ToValidUtf8(text), text) << "all of it still valid UTF-8";
}

} // namespace
} // namespace corvane
