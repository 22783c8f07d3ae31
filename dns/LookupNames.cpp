#include "LookupNames.h"

#include <arpa/inet.h>
#include <cctype>
#include <charconv>
#include "DnsTables.h"
#include "platform/Messages.h"

namespace corvane {

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Exactly four decimal parts of 0 to 255.
bool ParseDottedQuad(const std::string& text, unsigned parts[4])
{
    const char* p = text.data();
    const char* end = p + text.size();
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (p == end || *p != '.')
                return false;
            ++p;
        }
        auto [next, ec] = std::from_chars(p, end, parts[i]);
        if (ec != std::errc() || next == p || parts[i] > 255)
            return false;
        p = next;
    }
    return p == end;
}

} // namespace

std::string WithoutFinalDot(std::string name)
{
    if (name.size() > 1 && name.back() == '.')
        name.pop_back();
    return name;
}

std::string ZoneToList(const std::string& name)
{
    in_addr addr{};
    if (name.empty() || inet_aton(name.c_str(), &addr) == 0)
        return name;
    const auto* o = reinterpret_cast<const unsigned char*>(&addr.s_addr);   // network order: o[0] first
    if (o[2] != 0)
        return FormatPrintf("%u.%u.%u.in-addr.arpa", o[2], o[1], o[0]);
    if (o[1] != 0)
        return FormatPrintf("%u.%u.%u.in-addr.arpa", o[3], o[1], o[0]);
    if (o[0] != 0)
        return FormatPrintf("%u.%u.in-addr.arpa", o[3], o[0]);
    return FormatPrintf("%u.in-addr.arpa", o[3]);
}

void ApplyReverseRules(std::string& name, int& lookupType)
{
    unsigned a[4];
    if (name.size() >= 7 && name.size() <= 15 && IsDigit(name.front()) && IsDigit(name.back()) &&
        ParseDottedQuad(name, a)) {
        name = FormatPrintf("%u.%u.%u.%u.in-addr.arpa", a[3], a[2], a[1], a[0]);
        lookupType = kLookupPTR;
    }
    if (lookupType == kLookupPTR && (name.empty() || !IsDigit(name.front())))
        lookupType = kLookupA;
}

} // namespace corvane
