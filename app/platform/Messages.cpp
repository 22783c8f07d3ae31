#include "Messages.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unordered_map>

extern const char* const kCorvaneMessageData;

namespace corvane {
namespace {

// ---- the table ---------------------------------------------------------------

std::string UnescapeMessageText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[i + 1]) {
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        default: out += text.substr(i, 2); break;   // not ours: kept as written
        }
        ++i;
    }
    return out;
}

bool IsBlank(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// "<id><TAB><text>"; false when the line is not of that form.
bool ParseMessageLine(std::string_view line, unsigned& id, std::string& text)
{
    const size_t tab = line.find('\t');
    if (tab == 0 || tab == std::string_view::npos || tab > 10)
        return false;
    unsigned long long value = 0;
    for (char c : line.substr(0, tab)) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > UINT_MAX)
        return false;
    id = static_cast<unsigned>(value);
    text = UnescapeMessageText(line.substr(tab + 1));
    return true;
}

using MessageMap = std::unordered_map<unsigned, std::string>;

const MessageMap& Table()
{
    // Built once, on first use; read-only afterwards, so workers may share it.
    // Never destroyed: a worker still finishing while the program exits may read it.
    static const MessageMap* const table = [] {
        auto* map = new MessageMap;
        for (auto& [id, text] : ParseMessageTable(kCorvaneMessageData ? kCorvaneMessageData : ""))
            map->emplace(id, std::move(text));   // the first of a repeated id stays
        return map;
    }();
    return *table;
}

const std::string* FindMessage(unsigned id)
{
    const auto& table = Table();
    auto it = table.find(id);
    return it == table.end() ? nullptr : &it->second;
}

std::string MissingMessageText(unsigned id) { return FormatPrintf("%u DEBUG - Unable to load string", id); }

std::string VFormat(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0)
        return {};
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

// ---- numbered inserts ----------------------------------------------------------

// An insert's "!...!" part, the printf conversion without its "%".
struct InsertSpec {
    std::string flags;
    int width = -1;
    int precision = -1;
    bool wide = false;   // a 64-bit length modifier (ll, I64, q, j, z, t, I)
    char conversion = 's';
};

// Far beyond any message; keeps a bad width from allocating without bound.
constexpr int kMaxFieldWidth = 4096;

bool ParseNumber(std::string_view text, size_t& pos, int& value)
{
    value = 0;
    const size_t start = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        value = value * 10 + (text[pos++] - '0');
        if (value > kMaxFieldWidth)
            return false;
    }
    return pos > start;
}

bool ParseLengthModifier(std::string_view text, size_t& pos, bool& wide)
{
    static constexpr std::pair<std::string_view, bool> kModifiers[] = {
        {"I64", true}, {"I32", false}, {"ll", true}, {"hh", false}, {"I", true}, {"q", true},
        {"j", true},   {"z", true},    {"t", true},  {"L", true},   {"l", false}, {"h", false},
        {"w", false},
    };
    for (auto [name, isWide] : kModifiers) {
        if (text.substr(pos).starts_with(name)) {
            pos += name.size();
            wide = isWide;
            return true;
        }
    }
    return false;
}

bool ParseInsertSpec(std::string_view text, InsertSpec& spec)
{
    size_t pos = 0;
    while (pos < text.size() && std::string_view("-+ #0").find(text[pos]) != std::string_view::npos)
        spec.flags += text[pos++];
    int number = 0;
    if (ParseNumber(text, pos, number))
        spec.width = number;
    else if (number > kMaxFieldWidth)
        return false;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        spec.precision = 0;
        if (ParseNumber(text, pos, number))
            spec.precision = number;
        else if (number > kMaxFieldWidth)
            return false;
    }
    ParseLengthModifier(text, pos, spec.wide);
    if (pos + 1 != text.size())
        return false;   // no conversion, '*' widths or trailing text
    spec.conversion = text[pos];
    return std::string_view("sSdiuoxXcC").find(spec.conversion) != std::string_view::npos;
}

std::string Pad(std::string text, const InsertSpec& spec)
{
    if (spec.width > 0 && text.size() < static_cast<size_t>(spec.width)) {
        const size_t fill = static_cast<size_t>(spec.width) - text.size();
        if (spec.flags.find('-') != std::string::npos)
            text.append(fill, ' ');
        else
            text.insert(0, fill, ' ');
    }
    return text;
}

// Values inside 32 bits read as the message's 32-bit types ("%u" of -1 is
// 4294967295), so texts match what peers and saved reports show; wider values
// are never cut.
long long SignedValue(const MessageArg& arg, bool wide)
{
    if (auto* v = std::get_if<long long>(&arg))
        return *v;
    const unsigned long long u = std::get<unsigned long long>(arg);
    if (!wide && u <= UINT32_MAX)
        return static_cast<int32_t>(static_cast<uint32_t>(u));
    return static_cast<long long>(u);
}

unsigned long long UnsignedValue(const MessageArg& arg, bool wide)
{
    if (auto* u = std::get_if<unsigned long long>(&arg))
        return *u;
    const long long v = std::get<long long>(arg);
    if (!wide && v < 0 && v >= INT32_MIN)
        return static_cast<uint32_t>(static_cast<int32_t>(v));
    return static_cast<unsigned long long>(v);
}

std::string FormatInteger(const InsertSpec& spec, const MessageArg& arg)
{
    std::string format = "%" + spec.flags;
    if (spec.width >= 0)
        format += std::to_string(spec.width);
    if (spec.precision >= 0)
        format += "." + std::to_string(spec.precision);
    format += "ll";
    const bool isSigned = spec.conversion == 'd' || spec.conversion == 'i';
    format += spec.conversion;
    return isSigned ? FormatPrintf(format.c_str(), SignedValue(arg, spec.wide))
                    : FormatPrintf(format.c_str(), UnsignedValue(arg, spec.wide));
}

bool FormatInsert(const InsertSpec& spec, const MessageArg& arg, std::string& out)
{
    const bool isText = std::holds_alternative<std::string_view>(arg);
    switch (spec.conversion) {
    case 's':
    case 'S': {
        if (!isText)
            return false;
        std::string_view text = std::get<std::string_view>(arg);
        if (spec.precision >= 0)
            text = text.substr(0, static_cast<size_t>(spec.precision));
        out += Pad(std::string(text), spec);
        return true;
    }
    case 'c':
    case 'C': {
        if (isText)
            return false;
        const auto c = static_cast<char>(UnsignedValue(arg, spec.wide) & 0xFF);
        out += Pad(c ? std::string(1, c) : std::string(), spec);
        return true;
    }
    default:
        if (isText)
            return false;
        out += FormatInteger(spec, arg);
        return true;
    }
}

// At format[pos] stands the first digit of "%<n>[!spec!]"; on success pos is past it.
bool ExpandInsert(std::string_view format, size_t& pos, std::initializer_list<MessageArg> args, std::string& out)
{
    size_t number = static_cast<size_t>(format[pos++] - '0');
    if (pos < format.size() && std::isdigit(static_cast<unsigned char>(format[pos])))
        number = number * 10 + static_cast<size_t>(format[pos++] - '0');   // "%1".."%99"
    std::string_view specText = "s";
    if (pos < format.size() && format[pos] == '!') {
        const size_t close = format.find('!', pos + 1);
        if (close == std::string_view::npos)
            return false;
        specText = format.substr(pos + 1, close - pos - 1);
        pos = close + 1;
    }
    InsertSpec spec;
    if (number > args.size() || !ParseInsertSpec(specText, spec))
        return false;
    return FormatInsert(spec, args.begin()[number - 1], out);
}

// "%" followed by anything but a digit 1-9. False for an escape that means nothing.
bool ExpandEscape(char escape, std::string& out, bool& end)
{
    switch (escape) {
    case '0': end = true; return true;
    case 'n': out += "\r\n"; return true;
    case 'r': out += '\r'; return true;
    case 't': out += '\t'; return true;
    case 'b': out += ' '; return true;
    default:
        if (std::isalnum(static_cast<unsigned char>(escape)))
            return false;
        out += escape;   // "%%", "%!", "%.", "% " stand for the character itself
        return true;
    }
}

} // namespace

std::vector<std::pair<unsigned, std::string>> ParseMessageTable(std::string_view data, std::vector<size_t>* bad)
{
    std::vector<std::pair<unsigned, std::string>> lines;
    size_t lineNumber = 0;
    while (!data.empty()) {
        const size_t lf = data.find('\n');
        std::string_view line = data.substr(0, lf);
        data.remove_prefix(lf == std::string_view::npos ? data.size() : lf + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);   // a file saved with CR LF line ends
        if (IsBlank(line) || line.front() == '#')
            continue;
        unsigned id = 0;
        std::string text;
        if (ParseMessageLine(line, id, text))
            lines.emplace_back(id, std::move(text));
        else if (bad)
            bad->push_back(lineNumber);
    }
    return lines;
}

bool HasMessage(unsigned id) { return FindMessage(id) != nullptr; }

std::string Message(unsigned id)
{
    const std::string* text = FindMessage(id);
    return text ? *text : MissingMessageText(id);
}

bool LoadMessage(unsigned id, char* buf, size_t size)
{
    if (size == 0 || !buf)
        return false;
    const std::string* text = FindMessage(id);
    const std::string copy = text ? *text : MissingMessageText(id);
    const size_t n = std::min(copy.size(), size - 1);
    std::memcpy(buf, copy.data(), n);
    buf[n] = '\0';
    return text != nullptr;
}

std::string ErrorText(int code)
{
    constexpr size_t kMaxErrorText = 249;
    const std::string* text = code >= 0 ? FindMessage(static_cast<unsigned>(code)) : nullptr;
    if (!text)
        return FormatPrintf("[%d]", code);
    return text->substr(0, kMaxErrorText);
}

bool FormatMessageText(std::string& out, std::string_view format, std::initializer_list<MessageArg> args)
{
    std::string result;
    result.reserve(format.size() + 32);
    size_t pos = 0;
    bool end = false;
    while (pos < format.size() && !end) {
        const char c = format[pos++];
        if (c != '%' || pos == format.size()) {
            result += c;   // a "%" at the very end stays as it is
            continue;
        }
        const char next = format[pos];
        if (next >= '1' && next <= '9') {
            if (!ExpandInsert(format, pos, args, result))
                return false;
        } else {
            ++pos;
            if (!ExpandEscape(next, result, end))
                return false;
        }
    }
    out = std::move(result);
    return true;
}

std::string FormatPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out = VFormat(format, args);
    va_end(args);
    return out;
}

std::string WithoutLineEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

std::string FormatMessage(unsigned id, ...)
{
    const std::string* text = FindMessage(id);
    if (!text)
        return MissingMessageText(id);   // never used as a format: it holds a "%u"
    va_list args;
    va_start(args, id);
    std::string out = VFormat(text->c_str(), args);
    va_end(args);
    return out;
}

} // namespace corvane
