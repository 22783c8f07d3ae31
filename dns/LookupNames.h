#pragma once
// How the resolver turns the name typed into the name asked.
#include <string>

namespace corvane {

// Drops one trailing dot from a name longer than one character.
std::string WithoutFinalDot(std::string name);

// For a zone listing: a name that reads as an address, full or partial ("a",
// "a.b", "a.b.c" with the last part in the low-order bytes, as inet_aton
// reads it), becomes its in-addr.arpa zone; any other name is kept.
std::string ZoneToList(const std::string& name);

// For the other lookups: a dotted address a.b.c.d (7 to 15 characters, digit
// first and last) asks for "d.c.b.a.in-addr.arpa" as PTR; then a PTR lookup of
// a name that does not begin with a digit becomes an A lookup.
void ApplyReverseRules(std::string& name, int& lookupType);

} // namespace corvane
