#pragma once
// How an entry becomes a row of the LDAP list: the seven fixed columns and
// the attributes that fill them, the heading of a column made for any other
// attribute, and the text of a cell.
#include <span>
#include <string>
#include <string_view>
#include "model/ResultTable.h"

namespace corvane {

struct FixedColumn {
    unsigned headingId;
    ColumnAlign align;
    int width;
    const char* attribute;   // the attribute that fills it (names compared exactly)
};

// Common Name (cn), E-Mail (mail), Country (c), State (st), City (l),
// Organization (o), Unit (ou).
std::span<const FixedColumn> FixedColumns();
constexpr int kMailColumn = 1;
constexpr int kOtherColumnWidth = 170;
constexpr unsigned kMsgUnknownName = 501;   // "unknown": column 0 of an entry without cn

// The fixed column of an attribute, -1 for any other ("CN" is another).
int FixedColumnOf(std::string_view attribute);
// "* " and the attribute's name, escaped as received text.
std::string OtherAttributeHeading(std::string_view attribute);

// A received value as a cell shows it: escaped as received text (line ends
// as "<13>" and "<10>", so a row stays one line), at most 255 bytes, cut
// between characters.
std::string CellText(std::string_view value);

// Byte order with ASCII letters of either case equal.
int CompareIgnoringCase(std::string_view a, std::string_view b);

} // namespace corvane
