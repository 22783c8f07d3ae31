#pragma once
// Bytes from a message written as zone-file text. Every byte below 0x20, DEL
// and every byte of 0x80 or more appears as "\DDD", so a peer can put neither
// line breaks, controls nor text the pane would misread into the output; the
// characters that would change how the text reads are escaped with "\".
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace corvane {

// One label of a name: "." and "\" as "\." and "\\", so that one label never
// reads as several.
void AppendLabelText(std::string& out, std::span<const uint8_t> label);

// A character string in double quotes: '"' and "\" as "\"" and "\\".
void AppendQuotedText(std::string& out, std::span<const uint8_t> text);

// Four bytes as a dotted address.
void AppendDottedQuad(std::string& out, std::span<const uint8_t, 4> address);

// Upper-case hex digits, two a byte, nothing between them.
void AppendHex(std::string& out, std::span<const uint8_t> bytes);
// Base64 with padding (RFC 4648).
void AppendBase64(std::string& out, std::span<const uint8_t> bytes);
// Base32 with the extended hex alphabet, no padding (RFC 4648; NSEC3 owners).
void AppendBase32Hex(std::string& out, std::span<const uint8_t> bytes);

// Where the first label of a name's text ends: the first "." not escaped by
// "\" (npos when there is none).
size_t FirstLabelEnd(std::string_view name);
// True when the "." at `at` separates labels (is not escaped).
bool IsLabelDot(std::string_view name, size_t at);

} // namespace corvane
