#pragma once
// DNS message layout: the header, names (labels and compression pointers),
// records and sections, and building a query. Every read goes through
// ByteReader, so nothing here reads past the end of a message.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include "platform/ByteReader.h"

namespace corvane {

constexpr size_t kDnsHeaderSize = 12;
// A label's length byte holds 0 to 63; 0xC0 marks a compression pointer, and
// 0x40/0x80 are no label a name may hold.
constexpr size_t kMaxLabelLength = 63;
// A name is at most 255 octets on the wire, root byte included.
constexpr size_t kMaxNameLength = 255;
// Pointers must go strictly backwards, which already ends every loop; the jump
// bound keeps a long backwards chain from costing more than a real name can.
constexpr int kMaxPointerJumps = 128;

constexpr uint16_t kFlagReply = 0x8000;
constexpr uint16_t kFlagAuthoritative = 0x0400;
constexpr uint16_t kFlagTruncated = 0x0200;
constexpr uint16_t kFlagRecursionDesired = 0x0100;
constexpr uint16_t kFlagRecursionAvailable = 0x0080;

struct DnsHeader {
    uint16_t id = 0;
    uint16_t flags = 0;
    uint16_t questions = 0;
    uint16_t answers = 0;
    uint16_t authority = 0;
    uint16_t additional = 0;

    unsigned Rcode() const { return flags & 0x0F; }
};

// Reads the 12-byte header; false when the message is shorter.
bool ReadDnsHeader(ByteReader& r, DnsHeader& h);

// Appends `text` as labels: every "." closes a label ("\." is a dot inside
// one, "\\" a backslash, "\DDD" the byte DDD, as the printer writes them), a last label without
// a trailing dot is closed by the root byte, and a trailing dot ends the name
// with that root byte alone ("." and "" are the root). False, with `out`
// unchanged, for an empty label inside the name, a label over 63 octets or a
// name over 255.
bool EncodeDnsName(std::vector<uint8_t>& out, std::string_view text);

// Expands the name at the reader into text, each label followed by "." (the
// root alone gives "."), and moves the reader past the name (past the first
// pointer when there is one). Each label is written as zone files write it
// (AppendLabelText): "." and "\" inside a label escaped, bytes that are not
// printable ASCII as "\DDD", so a name carries neither line breaks nor
// controls into the output and one label never reads as two. False,
// reader unchanged, when the name is incomplete before the reader's end, a
// pointer does not go backwards or aims into the header, or a limit above is
// passed. The reader's message must begin with the header.
bool ExpandDnsName(ByteReader& r, std::string& out);
// Steps over a name without expanding it (a pointer ends it).
bool SkipDnsName(ByteReader& r);
// Steps over a whole record: owner, the 10 fixed bytes and the data.
bool SkipDnsRecord(ByteReader& r);
// From a reader at the start of a message: 1 puts it at the answers, 2 the
// authority records, 3 the additional records, 4 the end of the records.
bool SkipToSection(ByteReader& r, int section);

// Calls `each(n)` for every bit set in a bitmap, bit n being 0x80 >> (n mod 8)
// of byte n div 8 (the ports of WKS, the types of NSEC).
template <typename Each>
void ForEachSetBit(std::span<const uint8_t> bitmap, Each each)
{
    for (size_t byte = 0; byte < bitmap.size(); ++byte)
        for (unsigned bit = 0; bit < 8; ++bit)
            if (bitmap[byte] & (0x80 >> bit))
                each(unsigned(byte * 8 + bit));
}

// A fresh query identifier from the system's random source.
uint16_t NewQueryId();

// A query message: header with `id` and `flags`, one question (name, qtype,
// class IN), nothing else. Empty when the name cannot be encoded.
std::vector<uint8_t> BuildDnsMessage(std::string_view name, uint16_t qtype, uint16_t id, uint16_t flags);
// The resolver's query for a lookup type code: a fresh identifier, recursion
// desired. The identifier is the first two bytes of the result.
std::vector<uint8_t> BuildDnsQuery(std::string_view name, int lookupType);

} // namespace corvane
