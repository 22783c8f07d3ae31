#include "LdapRows.h"

#include <algorithm>
#include <cctype>
#include "platform/Output.h"
#include "platform/TextDecoding.h"

namespace corvane {
namespace {

constexpr FixedColumn kColumns[] = {
    {492, ColumnAlign::Left, 120, "cn"}, {493, ColumnAlign::Left, 170, "mail"}, {494, ColumnAlign::Centre, 50, "c"},
    {495, ColumnAlign::Left, 80, "st"},  {496, ColumnAlign::Left, 80, "l"},     {507, ColumnAlign::Left, 80, "o"},
    {508, ColumnAlign::Left, 80, "ou"},
};
constexpr size_t kCellLimit = 255;

std::string LineEndsShown(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '\r')
            out += "<13>";
        else if (c == '\n')
            out += "<10>";
        else
            out += c;
    }
    return out;
}

} // namespace

std::span<const FixedColumn> FixedColumns() { return kColumns; }

int FixedColumnOf(std::string_view attribute)
{
    for (size_t i = 0; i < std::size(kColumns); ++i)
        if (attribute == kColumns[i].attribute)
            return int(i);
    return -1;
}

std::string OtherAttributeHeading(std::string_view attribute) { return "* " + CellText(attribute); }

// Bytes that are no UTF-8 are taken as Latin-1, so the list and standard
// output always get valid UTF-8.
std::string CellText(std::string_view value)
{
    // Most directory text is printable ASCII, which shows as it is.
    const std::string_view cut = CutAtCharacter(value, kCellLimit);
    if (std::all_of(cut.begin(), cut.end(), [](char c) { return c >= 0x20 && c <= 0x7E; }))
        return std::string(cut);
    return std::string(CutAtCharacter(ToValidUtf8(EscapeProtocolText(LineEndsShown(cut))), kCellLimit));
}

int CompareIgnoringCase(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

} // namespace corvane
