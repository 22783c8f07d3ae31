#include "ProbeNotation.h"

#include <cctype>
#include <cstdio>

namespace corvane {
namespace {

// Caret notation: "\M" is CR, "\[" is ESC. Wraps like the byte it stands for.
char Caret(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c)) - 64); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal digits at `pos` as a byte (modulo 256); `pos` moves past them.
char DecimalByte(std::string_view text, size_t& pos)
{
    unsigned value = 0;
    while (pos < text.size() && IsDigit(text[pos]))
        value = (value * 10 + unsigned(text[pos++] - '0')) & 0xFF;
    return static_cast<char>(value);
}

char BackslashEscape(char c)
{
    switch (c) {
    case '\\': return '\\';
    case 'N':
    case 'n': return '\n';
    case 'R':
    case 'r': return '\r';
    case 'T':
    case 't': return '\t';
    default: return Caret(c);
    }
}

// One pattern element against the reply character at `r`; `p` moves past the
// element. False when it does not match (or the reply has ended). A backslash
// or "%" that ends the pattern is an element of its own that matches anything
// (it stands for nothing, as in a command).
bool MatchElement(std::string_view pattern, size_t& p, std::string_view reply, size_t r)
{
    const char c = pattern[p++];
    const bool escape = c == '\\' || c == '%';
    if (escape && p == pattern.size())
        return true;
    if (r >= reply.size())
        return false;
    if (c == '?')
        return true;
    char want = c;
    if (c == '\\') {
        want = pattern[p] == '\\' ? '\\' : Caret(pattern[p]);
        ++p;
    } else if (c == '%') {
        want = IsDigit(pattern[p]) ? DecimalByte(pattern, p) : pattern[p++];
    }
    return reply[r] == want;
}

} // namespace

std::string DecodeProbeEscapes(std::string_view command)
{
    std::string out;
    out.reserve(command.size());
    for (size_t i = 0; i < command.size();) {
        const char c = command[i++];
        if (c == '\\') {
            if (i < command.size())
                out += BackslashEscape(command[i++]);
        } else if (c == '%') {
            if (i < command.size() && IsDigit(command[i]))
                out += DecimalByte(command, i);
        } else {
            out += c;
        }
    }
    return out;
}

bool MatchProbeReply(std::string_view reply, std::string_view pattern)
{
    if (reply.substr(0, pattern.size()) == pattern)
        return true;
    size_t r = 0;
    for (size_t p = 0; p < pattern.size(); ++r)
        if (!MatchElement(pattern, p, reply, r))
            return false;
    return true;
}

std::string FilterForTrace(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\r' || c == '\n' || (c >= ' ' && c <= '~')) {
            out += ch;
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "<%02u>", unsigned(c));
            out += code;
        }
    }
    return out;
}

} // namespace corvane
