#include "DnsText.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace corvane {

namespace {

bool Printable(uint8_t b) { return b >= 0x20 && b < 0x7F; }

void AppendDecimalEscape(std::string& out, uint8_t b)
{
    char esc[8];
    std::snprintf(esc, sizeof esc, "\\%03u", b);
    out += esc;
}

// `special` characters get a "\" in front; bytes that are not printable
// ASCII become "\DDD".
void AppendEscaped(std::string& out, std::span<const uint8_t> bytes, std::string_view special)
{
    for (uint8_t b : bytes) {
        if (!Printable(b)) {
            AppendDecimalEscape(out, b);
            continue;
        }
        if (special.find(char(b)) != std::string_view::npos)
            out += '\\';
        out += char(b);
    }
}

} // namespace

void AppendLabelText(std::string& out, std::span<const uint8_t> label) { AppendEscaped(out, label, ".\\"); }

void AppendQuotedText(std::string& out, std::span<const uint8_t> text)
{
    out += '"';
    AppendEscaped(out, text, "\"\\");
    out += '"';
}

void AppendDottedQuad(std::string& out, std::span<const uint8_t, 4> address)
{
    char buf[16];
    char* p = buf;
    for (size_t i = 0; i < 4; ++i) {
        if (i > 0)
            *p++ = '.';
        p = std::to_chars(p, buf + sizeof buf, address[i]).ptr;
    }
    out.append(buf, size_t(p - buf));
}

void AppendHex(std::string& out, std::span<const uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
}

void AppendBase64(std::string& out, std::span<const uint8_t> bytes)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - at);
        uint32_t group = uint32_t(bytes[at]) << 16;
        if (n > 1)
            group |= uint32_t(bytes[at + 1]) << 8;
        if (n > 2)
            group |= bytes[at + 2];
        for (size_t i = 0; i < 4; ++i)
            out += i <= n ? kAlphabet[(group >> (18 - 6 * i)) & 0x3F] : '=';
    }
}

void AppendBase32Hex(std::string& out, std::span<const uint8_t> bytes)
{
    static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    uint32_t buffer = 0;
    int bits = 0;
    for (uint8_t b : bytes) {
        buffer = (buffer << 8 | b) & 0xFFFF;
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            out += kAlphabet[(buffer >> bits) & 0x1F];
        }
    }
    if (bits > 0)
        out += kAlphabet[(buffer << (5 - bits)) & 0x1F];
}

bool IsLabelDot(std::string_view name, size_t at)
{
    if (at >= name.size() || name[at] != '.')
        return false;
    size_t backslashes = 0;
    while (backslashes < at && name[at - 1 - backslashes] == '\\')
        ++backslashes;
    return backslashes % 2 == 0;
}

size_t FirstLabelEnd(std::string_view name)
{
    for (size_t at = name.find('.'); at != std::string_view::npos; at = name.find('.', at + 1))
        if (IsLabelDot(name, at))
            return at;
    return std::string_view::npos;
}

} // namespace corvane
