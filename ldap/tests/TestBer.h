#pragma once
// A test-only BER writer, apart from the message classes' own encoder: it
// writes what servers send (shortest definite lengths) and what our encoder
// must produce (constructed elements with 0x84 and four length bytes).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace corvane::test {

using Bytes = std::vector<uint8_t>;

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Tag, shortest definite length, content.
inline Bytes Tlv(uint8_t tag, const Bytes& content)
{
    Bytes out{tag};
    const size_t n = content.size();
    if (n < 0x80) {
        out.push_back(uint8_t(n));
    } else {
        Bytes len;
        for (size_t v = n; v; v >>= 8)
            len.insert(len.begin(), uint8_t(v));
        out.push_back(uint8_t(0x80 | len.size()));
        out.insert(out.end(), len.begin(), len.end());
    }
    out.insert(out.end(), content.begin(), content.end());
    return out;
}
// With `lengthBytes` long-form length bytes, whatever the size.
inline Bytes TlvLong(uint8_t tag, const Bytes& content, int lengthBytes)
{
    Bytes out{tag, uint8_t(0x80 | lengthBytes)};
    for (int i = lengthBytes - 1; i >= 0; --i)
        out.push_back(uint8_t(content.size() >> (8 * i)));
    out.insert(out.end(), content.begin(), content.end());
    return out;
}
// Our encoder's constructed form: 0x84 and four length bytes.
inline Bytes Open84(uint8_t tag, const Bytes& content) { return TlvLong(tag, content, 4); }

inline Bytes Octets(const std::string& s) { return Tlv(0x04, Text(s)); }
inline Bytes Int(uint8_t tag, Bytes content) { return Tlv(tag, content); }

// Servers' messages.
inline Bytes Message(int id, const Bytes& op) { return Tlv(0x30, Cat({Tlv(0x02, {uint8_t(id)}), op})); }
inline Bytes Result(uint8_t appTag, int code, const std::string& dn = {}, const std::string& error = {})
{
    return Tlv(appTag, Cat({Tlv(0x0A, {uint8_t(code)}), Octets(dn), Octets(error)}));
}
inline Bytes BindResponse(int id, int code, const std::string& error = {})
{
    return Message(id, Result(0x61, code, {}, error));
}
inline Bytes SearchDone(int id, int code) { return Message(id, Result(0x65, code)); }

using Attribute = std::pair<std::string, std::vector<std::string>>;
inline Bytes Entry(int id, const std::string& dn, const std::vector<Attribute>& attributes)
{
    Bytes list;
    for (const auto& [name, values] : attributes) {
        Bytes set;
        for (const auto& v : values)
            set = Cat({set, Octets(v)});
        list = Cat({list, Tlv(0x30, Cat({Octets(name), Tlv(0x31, set)}))});
    }
    return Message(id, Tlv(0x64, Cat({Octets(dn), Tlv(0x30, list)})));
}

} // namespace corvane::test
