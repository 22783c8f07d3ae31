#include "DnsCodec.h"

#include <random>
#include "DnsTables.h"
#include "DnsText.h"

namespace corvane {

namespace {

constexpr uint8_t kPointerMark = 0xC0;

bool IsLabelLength(uint8_t b) { return b <= kMaxLabelLength; }
bool IsPointer(uint8_t b) { return (b & kPointerMark) == kPointerMark; }

void PutU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

} // namespace

bool ReadDnsHeader(ByteReader& r, DnsHeader& h)
{
    if (!r.Has(kDnsHeaderSize))
        return false;
    r.U16(h.id);
    r.U16(h.flags);
    r.U16(h.questions);
    r.U16(h.answers);
    r.U16(h.authority);
    r.U16(h.additional);
    return true;
}

namespace {

bool IsDecimal(char c) { return c >= '0' && c <= '9'; }

// One label's text up to its closing (unescaped) dot, escapes undone: "\."
// and "\\" stand for themselves, "\DDD" for the byte DDD. False for a "\"
// with nothing after it or a "\DDD" above 255.
bool TakeLabel(std::string_view& text, std::string& label)
{
    label.clear();
    size_t at = 0;
    while (at < text.size() && text[at] != '.') {
        if (text[at] != '\\') {
            label += text[at++];
            continue;
        }
        if (++at == text.size())
            return false;
        if (at + 2 < text.size() && IsDecimal(text[at]) && IsDecimal(text[at + 1]) && IsDecimal(text[at + 2])) {
            const int value = (text[at] - '0') * 100 + (text[at + 1] - '0') * 10 + (text[at + 2] - '0');
            if (value > 255)
                return false;
            label += char(value);
            at += 3;
            continue;
        }
        label += text[at++];
    }
    text = at == text.size() ? std::string_view{} : text.substr(at + 1);
    return true;
}

} // namespace

bool EncodeDnsName(std::vector<uint8_t>& out, std::string_view text)
{
    std::vector<uint8_t> name;
    if (text == ".")
        text = {};
    std::string label;
    while (!text.empty()) {
        if (!TakeLabel(text, label) || label.empty() || label.size() > kMaxLabelLength)
            return false;
        name.push_back(static_cast<uint8_t>(label.size()));
        name.insert(name.end(), label.begin(), label.end());
    }
    name.push_back(0);
    if (name.size() > kMaxNameLength)
        return false;
    out.insert(out.end(), name.begin(), name.end());
    return true;
}

bool ExpandDnsName(ByteReader& r, std::string& out)
{
    const auto msg = r.Message();
    ByteReader cur = r;
    size_t resume = 0;               // where `r` continues: after the first pointer
    bool jumped = false;
    size_t segmentStart = r.Pos();   // a pointer must aim before the labels that led to it
    size_t wire = 1;                 // the root byte
    int jumps = 0;
    std::string text;
    for (;;) {
        uint8_t len;
        if (!cur.U8(len))
            return false;
        if (len == 0)
            break;
        if (IsPointer(len)) {
            uint8_t low;
            if (!cur.U8(low))
                return false;
            size_t target = size_t(len & ~kPointerMark) << 8 | low;
            if (target < kDnsHeaderSize || target >= segmentStart || ++jumps > kMaxPointerJumps)
                return false;
            if (!jumped) {
                resume = cur.Pos();
                jumped = true;
            }
            segmentStart = target;
            cur = ByteReader(msg, target, msg.size());
            continue;
        }
        if (!IsLabelLength(len))
            return false;
        wire += 1 + len;
        ByteReader::Bytes label;
        if (wire > kMaxNameLength || !cur.Take(len, label))
            return false;
        AppendLabelText(text, label);
        text += '.';
    }
    out = text.empty() ? std::string(".") : std::move(text);
    r = jumped ? ByteReader(msg, resume, r.End()) : ByteReader(msg, cur.Pos(), r.End());
    return true;
}

bool SkipDnsName(ByteReader& r)
{
    ByteReader cur = r;
    size_t wire = 1;
    for (;;) {
        uint8_t len;
        if (!cur.U8(len))
            return false;
        if (len == 0)
            break;
        if (IsPointer(len)) {
            if (!cur.Skip(1))
                return false;
            break;
        }
        wire += 1 + len;
        if (!IsLabelLength(len) || wire > kMaxNameLength || !cur.Skip(len))
            return false;
    }
    r = cur;
    return true;
}

bool SkipDnsRecord(ByteReader& r)
{
    ByteReader cur = r;
    uint16_t dataLength;
    if (!SkipDnsName(cur) || !cur.Skip(8) || !cur.U16(dataLength) || !cur.Skip(dataLength))
        return false;
    r = cur;
    return true;
}

bool SkipToSection(ByteReader& r, int section)
{
    ByteReader cur = r;
    DnsHeader h;
    if (!ReadDnsHeader(cur, h))
        return false;
    for (unsigned i = 0; i < h.questions; ++i)
        if (!SkipDnsName(cur) || !cur.Skip(4))
            return false;
    const uint16_t counts[] = {h.answers, h.authority, h.additional};
    for (int s = 1; s < section && s <= 3; ++s)
        for (unsigned i = 0; i < counts[s - 1]; ++i)
            if (!SkipDnsRecord(cur))
                return false;
    r = cur;
    return true;
}

uint16_t NewQueryId()
{
    std::random_device source;
    return static_cast<uint16_t>(source());
}

std::vector<uint8_t> BuildDnsMessage(std::string_view name, uint16_t qtype, uint16_t id, uint16_t flags)
{
    std::vector<uint8_t> msg;
    msg.reserve(kDnsHeaderSize + name.size() + 6);
    PutU16(msg, id);
    PutU16(msg, flags);
    PutU16(msg, 1);   // one question, no records
    PutU16(msg, 0);
    PutU16(msg, 0);
    PutU16(msg, 0);
    if (!EncodeDnsName(msg, name))
        return {};
    PutU16(msg, qtype);
    PutU16(msg, kClassIN);
    return msg;
}

std::vector<uint8_t> BuildDnsQuery(std::string_view name, int lookupType)
{
    return BuildDnsMessage(name, QueryTypeOf(lookupType), NewQueryId(), kFlagRecursionDesired);
}

} // namespace corvane
