#pragma once
// A record's data in its standard presentation form, the way zone files and
// dig write it (TXT as quoted strings, AAAA as an IPv6 address, SRV, CAA, DS,
// ... field by field), or in the generic form of RFC 3597 for a type without
// a form of its own. Used by both the reply printer and the zone listing.
#include <cstdint>
#include <span>
#include <string>
#include "platform/ByteReader.h"

namespace corvane {

// Writes the data of a record of `type` to `out`. False, `out` unchanged,
// when the data do not hold exactly what the type's form needs (cut short,
// a name that cannot be read, bytes left over).
bool RecordDataText(uint16_t type, ByteReader data, std::string& out);

// "\# length hex" ("\# 0" for no data): any data, whatever its type.
std::string GenericDataText(std::span<const uint8_t> data);

} // namespace corvane
