#include "RecordText.h"

#include <algorithm>
#include <arpa/inet.h>
#include <charconv>
#include <ctime>
#include <iterator>
#include <string_view>
#include "DnsCodec.h"
#include "DnsTables.h"
#include "DnsText.h"

namespace corvane {

namespace {

// A type's form as the fields of its data in order, one letter each:
//   b s l   8-, 16-, 32-bit unsigned, in decimal
//   n       a domain name
//   q       a character string, quoted
//   Q       one or more character strings to the end, quoted
//   o       an optional last character string, quoted
//   k       a character string of letters and digits, bare (CAA tag)
//   r       the rest as one quoted string (CAA value, URI target)
//   4 6     an IPv4 or IPv6 address
//   x B     the rest (at least one byte) in hex or base64
//   h H     a length byte, then that many bytes in hex ("-" for none) or base32hex
//   t       a 16-bit type, by its name
//   T       a 32-bit time as YYYYMMDDHHMMSS (UTC)
//   m       a type bitmap to the end (NSEC, NSEC3, CSYNC)
struct Form {
    uint16_t type;
    std::string_view fields;
};

// Sorted by type. WKS has no entry: each printer shows its port bitmap its own
// way. NULL and every type not here take the generic form.
constexpr Form kForms[] = {
    {kTypeA, "4"},          {kTypeNS, "n"},           {kTypeMD, "n"},          {kTypeMF, "n"},
    {kTypeCNAME, "n"},      {kTypeSOA, "nnlllll"},    {kTypeMB, "n"},          {kTypeMG, "n"},
    {kTypeMR, "n"},         {kTypePTR, "n"},          {kTypeHINFO, "qq"},      {kTypeMINFO, "nn"},
    {kTypeMX, "sn"},        {kTypeTXT, "Q"},          {kTypeRP, "nn"},         {kTypeAFSDB, "sn"},
    {kTypeX25, "q"},        {kTypeISDN, "qo"},        {kTypeRT, "sn"},         {kTypeKEY, "sbbB"},
    {kTypePX, "snn"},       {kTypeAAAA, "6"},         {kTypeSRV, "sssn"},      {kTypeNAPTR, "ssqqqn"},
    {kTypeKX, "sn"},        {kTypeDNAME, "n"},        {kTypeDS, "sbbx"},       {kTypeSSHFP, "bbx"},
    {kTypeRRSIG, "tbblTTsnB"}, {kTypeNSEC, "nm"},     {kTypeDNSKEY, "sbbB"},   {kTypeNSEC3, "bbshHm"},
    {kTypeNSEC3PARAM, "bbsh"}, {kTypeTLSA, "bbbx"},   {kTypeSMIMEA, "bbbx"},   {kTypeCDS, "sbbx"},
    {kTypeCDNSKEY, "sbbB"}, {kTypeOPENPGPKEY, "B"},   {kTypeCSYNC, "lsm"},     {kTypeZONEMD, "lbbx"},
    {kTypeSPF, "Q"},        {kTypeURI, "ssr"},        {kTypeCAA, "bkr"},       {kTypeDLV, "sbbx"},
};
static_assert(std::is_sorted(std::begin(kForms), std::end(kForms),
                             [](const Form& a, const Form& b) { return a.type < b.type; }));

const Form* FindForm(uint16_t type)
{
    auto it = std::lower_bound(std::begin(kForms), std::end(kForms), type,
                               [](const Form& f, uint16_t t) { return f.type < t; });
    return it != std::end(kForms) && it->type == type ? it : nullptr;
}

template <typename T>
void AppendNumber(std::string& out, T value)
{
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

bool Number(ByteReader& data, char width, std::string& out)
{
    uint8_t u8;
    uint16_t u16;
    uint32_t u32;
    switch (width) {
    case 'b':
        return data.U8(u8) && (AppendNumber(out, u8), true);
    case 's':
        return data.U16(u16) && (AppendNumber(out, u16), true);
    default:
        return data.U32(u32) && (AppendNumber(out, u32), true);
    }
}

bool CharacterString(ByteReader& data, ByteReader::Bytes& text)
{
    uint8_t len;
    return data.U8(len) && data.Take(len, text);
}

bool Quoted(ByteReader& data, std::string& out)
{
    ByteReader::Bytes text;
    if (!CharacterString(data, text))
        return false;
    AppendQuotedText(out, text);
    return true;
}

bool QuotedToEnd(ByteReader& data, std::string& out)
{
    do {
        if (!Quoted(data, out))
            return false;
        if (!data.AtEnd())
            out += ' ';
    } while (!data.AtEnd());
    return true;
}

bool Tag(ByteReader& data, std::string& out)
{
    ByteReader::Bytes tag;
    if (!CharacterString(data, tag) || tag.empty())
        return false;
    for (uint8_t c : tag)
        if (!(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z'))
            return false;
    out.append(tag.begin(), tag.end());
    return true;
}

bool Ipv4(ByteReader& data, std::string& out)
{
    ByteReader::Bytes bytes;
    if (!data.Take(4, bytes))
        return false;
    AppendDottedQuad(out, bytes.first<4>());
    return true;
}

bool Ipv6(ByteReader& data, std::string& out)
{
    ByteReader::Bytes bytes;
    char text[INET6_ADDRSTRLEN];
    if (!data.Take(16, bytes) || !::inet_ntop(AF_INET6, bytes.data(), text, sizeof text))
        return false;
    out += text;
    return true;
}

bool Time(ByteReader& data, std::string& out)
{
    uint32_t seconds;
    if (!data.U32(seconds))
        return false;
    const std::time_t t = seconds;
    std::tm utc{};
    char text[32];
    if (!gmtime_r(&t, &utc) || std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &utc) == 0)
        return false;
    out += text;
    return true;
}

bool LengthPrefixed(ByteReader& data, bool base32, std::string& out)
{
    ByteReader::Bytes bytes;
    if (!CharacterString(data, bytes))
        return false;
    if (base32) {
        if (bytes.empty())
            return false;
        AppendBase32Hex(out, bytes);
    } else if (bytes.empty()) {
        out += '-';
    } else {
        AppendHex(out, bytes);
    }
    return true;
}

// Windows of up to 32 bytes, each bit a type present (RFC 4034 4.1.2).
bool TypeBitmap(ByteReader& data, std::string& out)
{
    const size_t start = out.size();
    while (!data.AtEnd()) {
        uint8_t window, length;
        ByteReader::Bytes bits;
        if (!data.U8(window) || !data.U8(length) || length == 0 || length > 32 || !data.Take(length, bits))
            return false;
        ForEachSetBit(bits, [&](unsigned n) {
            if (out.size() > start)
                out += ' ';
            out += TypeName(uint16_t(window << 8 | n));
        });
    }
    return true;
}

bool Rest(ByteReader& data, char encoding, std::string& out)
{
    const auto bytes = data.Rest();
    if (encoding != 'r' && bytes.empty())
        return false;
    if (encoding == 'x')
        AppendHex(out, bytes);
    else if (encoding == 'B')
        AppendBase64(out, bytes);
    else
        AppendQuotedText(out, bytes);
    data.Skip(bytes.size());
    return true;
}

bool Name(ByteReader& data, std::string& out)
{
    std::string name;
    if (!ExpandDnsName(data, name))
        return false;
    out += name;
    return true;
}

bool Field(char field, ByteReader& data, std::string& out)
{
    uint16_t type;
    switch (field) {
    case 'b': case 's': case 'l':
        return Number(data, field, out);
    case 'n':
        return Name(data, out);
    case 'q':
        return Quoted(data, out);
    case 'Q':
        return QuotedToEnd(data, out);
    case 'o':
        return data.AtEnd() || Quoted(data, out);
    case 'k':
        return Tag(data, out);
    case '4':
        return Ipv4(data, out);
    case '6':
        return Ipv6(data, out);
    case 'h': case 'H':
        return LengthPrefixed(data, field == 'H', out);
    case 't':
        return data.U16(type) && (out += TypeName(type), true);
    case 'T':
        return Time(data, out);
    case 'm':
        return TypeBitmap(data, out);
    default:
        return Rest(data, field, out);
    }
}

} // namespace

bool RecordDataText(uint16_t type, ByteReader data, std::string& out)
{
    const Form* form = FindForm(type);
    if (!form) {
        out += GenericDataText(data.Rest());
        return true;
    }
    const size_t start = out.size();
    for (char field : form->fields) {
        const size_t before = out.size();
        if (before > start)
            out += ' ';
        if (!Field(field, data, out)) {
            out.resize(start);
            return false;
        }
        if (out.size() == before + 1 && before > start)
            out.pop_back();   // an optional field that was not there
    }
    if (!data.AtEnd()) {
        out.resize(start);
        return false;
    }
    return true;
}

std::string GenericDataText(std::span<const uint8_t> data)
{
    std::string text = "\\# ";
    AppendNumber(text, data.size());
    if (!data.empty()) {
        text += ' ';
        AppendHex(text, data);
    }
    return text;
}

} // namespace corvane
