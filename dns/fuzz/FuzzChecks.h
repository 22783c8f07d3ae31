#pragma once
// What every printed DNS text must satisfy, whatever the input.
#include <string_view>

namespace corvane::fuzz {

// Only printable ASCII and CR LF line ends: every other byte from a message
// (controls, DEL, 0x80 and up) is shown escaped.
inline void CheckPrintable(std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool lineEnd = (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ||
                             (c == '\n' && i > 0 && text[i - 1] == '\r');
        if ((c < 0x20 || c >= 0x7F) && !lineEnd)
            __builtin_trap();
    }
}

} // namespace corvane::fuzz
