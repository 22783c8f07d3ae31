#pragma once
// Received text is bytes: UTF-8 from some servers, Latin-1 from others
// (Finger, Whois, Quote and web servers often send it), sometimes both. Output
// panes keep the bytes as they came; whatever shows them or writes them out
// decodes them here, the same way everywhere: a valid UTF-8 sequence is one
// character, any other byte is the Latin-1 character of its value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// One character of a byte text: its code point and how many bytes it spans.
struct TextUnit {
    char32_t codePoint = 0;
    size_t length = 0;
};

// The character starting at `pos` (pos < text.size()): a well-formed UTF-8
// sequence (no overlong forms, no surrogates, at most U+10FFFF), else the
// single byte as Latin-1.
TextUnit DecodeUnitAt(std::string_view text, size_t pos);

// How many bytes at the end of `text` begin a UTF-8 sequence that the next
// bytes could still complete (0 to 3).
size_t IncompleteUtf8Tail(std::string_view text);

// The first position at or after `pos` where a character starts, so that a
// cut there never splits a UTF-8 sequence.
size_t CharacterBoundaryFrom(std::string_view text, size_t pos);

// At most `limit` bytes of `text`, never ending inside a UTF-8 sequence.
// Inline: the Samba library beside the program uses it without this layer.
inline std::string_view CutAtCharacter(std::string_view text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// Valid UTF-8 for the bytes, each decoded as above.
std::string ToValidUtf8(std::string_view text);

// For a stream written out piece by piece (standard output): a sequence split
// between two pieces is joined, since the start of one is held back until the
// next piece comes or Finish is called.
class Utf8StreamDecoder final {
public:
    std::string Next(std::string_view piece);
    // What is still held back, as Latin-1; the stream starts afresh.
    std::string Finish();

private:
    std::string m_held;
};

} // namespace corvane
