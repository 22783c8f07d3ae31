#pragma once
// A test-only BER writer for agent replies, separate from the request
// builder under test: Tlv wraps content with a tag and a definite length.
#include <cstdint>
#include <string_view>
#include <vector>
#include "HexBytes.h"

namespace corvane::test {

using Bytes = std::vector<uint8_t>;

inline Bytes Tlv(uint8_t tag, const Bytes& content)
{
    Bytes out{tag};
    const size_t n = content.size();
    if (n < 0x80) {
        out.push_back(uint8_t(n));
    } else if (n < 0x100) {
        out.insert(out.end(), {0x81, uint8_t(n)});
    } else {
        out.insert(out.end(), {0x82, uint8_t(n >> 8), uint8_t(n)});
    }
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

// One variable binding: an identifier (hex of its content) and a value element.
inline Bytes Binding(std::string_view oidHex, const Bytes& value)
{
    return Tlv(0x30, Cat({Tlv(0x06, Hex(oidHex)), value}));
}

// A GetResponse message holding the bindings.
inline Bytes Response(std::string_view community, uint8_t requestId, const Bytes& bindings, uint8_t status = 0,
                      uint8_t index = 0)
{
    const Bytes pdu = Cat({Hex("02 01"), Bytes{requestId}, Hex("02 01"), Bytes{status}, Hex("02 01"),
                           Bytes{index}, Tlv(0x30, bindings)});
    return Tlv(0x30, Cat({Hex("02 01 00"), Tlv(0x04, Text(community)), Tlv(0xA2, pdu)}));
}

} // namespace corvane::test
