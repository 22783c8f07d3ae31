#pragma once
// Test datagrams written as hex text ("30 2E 02 01 00"), with "'text'" for
// the bytes of a quoted string, so each case reads as the bytes on the wire.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::test {

inline std::vector<uint8_t> Hex(std::string_view text)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\'') {
            const size_t end = text.find('\'', i + 1);
            for (size_t j = i + 1; j < end; ++j)
                out.push_back(uint8_t(text[j]));
            i = end + 1;
        } else if (c == ' ') {
            ++i;
        } else {
            out.push_back(uint8_t(std::stoul(std::string(text.substr(i, 2)), nullptr, 16)));
            i += 2;
        }
    }
    return out;
}

} // namespace corvane::test
