#include "SnmpReplyCheck.h"

#include "platform/ByteReader.h"

namespace corvane {
namespace {

// Enters (constructed) or skips (primitive) one element with the expected
// tag class; false when the tag differs or the header runs out.
bool Header(ByteReader& in, uint8_t& tag, size_t& length)
{
    uint8_t first = 0;
    if (!in.U8(tag) || !in.U8(first))
        return false;
    length = first;
    if (first < 0x80)
        return true;
    const int count = first & 0x7F;
    if (count == 0 || count > 4)
        return false;
    length = 0;
    for (int i = 0; i < count; ++i) {
        uint8_t b = 0;
        if (!in.U8(b))
            return false;
        length = length << 8 | b;
    }
    return true;
}

bool Skip(ByteReader& in, uint8_t wantTag)
{
    uint8_t tag = 0;
    size_t length = 0;
    return Header(in, tag, length) && tag == wantTag && in.Skip(length);
}

} // namespace

bool SnmpReplyMatches(std::span<const uint8_t> datagram, uint8_t requestId)
{
    ByteReader in(datagram);
    uint8_t tag = 0;
    size_t length = 0;
    if (!Header(in, tag, length) || tag != 0x30)
        return false;
    if (!Skip(in, 0x02) || !Skip(in, 0x04))   // version, community
        return false;
    if (!Header(in, tag, length) || tag != 0xA2)   // GetResponse
        return false;
    ByteReader::Bytes id;
    if (!Header(in, tag, length) || tag != 0x02 || !in.Take(length, id) || id.empty())
        return false;
    // Our one-byte ID reads back as a signed INTEGER: 0x80 and up may come
    // back as FF 80..FF FF, and a leading 00 may pad a value below 0x80.
    const int64_t sent = int8_t(requestId);
    int64_t value = (id[0] & 0x80) ? -1 : 0;
    if (id.size() > 8)
        return false;
    for (uint8_t b : id)
        value = int64_t(uint64_t(value) << 8 | b);
    return value == sent || value == int64_t(requestId);
}

} // namespace corvane
