#include "ZonePrinter.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <strings.h>
#include "DnsCodec.h"
#include "DnsTables.h"
#include "platform/Messages.h"

namespace corvane {

struct ZonePrinter::Record {
    std::string owner;
    uint16_t type = 0;
    uint16_t cls = 0;
    ByteReader data{ByteReader::Bytes{}};
};

namespace {

// The columns of a record line, "%-15s %-2s %-5s %s" built without printf:
// a zone of many thousand records spends its time here.
void AppendColumn(std::string& line, std::string_view text, size_t width)
{
    line += text;
    if (text.size() < width)
        line.append(width - text.size(), ' ');
    line += ' ';
}

void AppendDotted(std::string& out, ByteReader::Bytes addr)
{
    char buf[16];
    char* p = buf;
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            *p++ = '.';
        p = std::to_chars(p, buf + sizeof buf, addr[i]).ptr;
    }
    out.append(buf, size_t(p - buf));
}

struct Soa {
    std::string primary, mailbox;
    uint32_t serial = 0, refresh = 0, retry = 0, expire = 0, minimum = 0;
};

bool ReadSoa(ByteReader data, Soa& soa)
{
    return ExpandDnsName(data, soa.primary) && ExpandDnsName(data, soa.mailbox) && data.U32(soa.serial) &&
           data.U32(soa.refresh) && data.U32(soa.retry) && data.U32(soa.expire) && data.U32(soa.minimum);
}

std::string_view WithoutTrailingDot(std::string_view name)
{
    if (!name.empty() && name.back() == '.')
        name.remove_suffix(1);
    return name;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string LocalTimeOfDay()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%H:%M:%S", &local);
    return buf;
}

// Services of a WKS port bitmap, in the order they are listed.
constexpr struct {
    unsigned port;
    const char* name;
} kWellKnownServices[] = {{7, "echo,"},     {9, "discard,"}, {11, "systat,"}, {13, "daytime,"},
                          {15, "netstat,"}, {17, "qotd,"},   {19, "chargen,"}, {21, "ftp,"},
                          {23, "telnet,"},  {25, "smtp,"}};

bool WksText(ByteReader data, std::string& value)
{
    ByteReader::Bytes addr;
    uint8_t protocol;
    if (!data.Take(4, addr) || !data.U8(protocol))
        return false;
    auto bitmap = data.Rest();
    std::string services = protocol == 6 ? "TCP " : protocol == 17 ? "UDP " : "";
    for (const auto& s : kWellKnownServices) {
        size_t byte = s.port / 8;
        if (byte < bitmap.size() && (bitmap[byte] & (0x80 >> (s.port % 8))))
            services += s.name;
    }
    if (!services.empty() && services.back() == ',')
        services.pop_back();
    AppendDotted(value, addr);
    value += ' ';
    value += services;
    return true;
}

bool QuotedStrings(ByteReader data, std::string& value)
{
    std::string parts[2];
    for (auto& part : parts) {
        uint8_t len;
        ByteReader::Bytes text;
        if (!data.U8(len) || !data.Take(len, text))
            return false;
        AppendPrintable(part, text);
    }
    value = "\"" + parts[0] + "\" \"" + parts[1] + "\"";
    return true;
}

bool TwoNames(ByteReader data, std::string& value)
{
    std::string first, second;
    if (!ExpandDnsName(data, first) || !ExpandDnsName(data, second))
        return false;
    value = first + " " + second;
    return true;
}

bool PreferenceAndName(ByteReader data, std::string& value)
{
    uint16_t preference;
    std::string name;
    if (!data.U16(preference) || !ExpandDnsName(data, name))
        return false;
    value = FormatPrintf("%u ", preference) + name;
    return true;
}

enum class Shown { Line, Nothing, Unknown };

// The value column of a record other than SOA; false when its data cannot be read.
bool RecordValue(uint16_t type, const ByteReader& data, std::string& value, Shown& shown)
{
    shown = Shown::Line;
    switch (type) {
    case kTypeA: {
        ByteReader d = data;
        ByteReader::Bytes addr;
        if (!d.Take(4, addr))
            return false;
        AppendDotted(value, addr);
        return true;
    }
    case kTypeNS: case kTypeMD: case kTypeMF: case kTypeCNAME:
    case kTypeMB: case kTypeMG: case kTypeMR: case kTypePTR: {
        ByteReader d = data;
        return ExpandDnsName(d, value);
    }
    case kTypeWKS:
        return WksText(data, value);
    case kTypeHINFO: case kTypeISDN:
        return QuotedStrings(data, value);
    // Their data are two names, not character strings.
    case kTypeMINFO: case kTypeRP:
        return TwoNames(data, value);
    case kTypeMX: case kTypeAFSDB: case kTypeRT:
        return PreferenceAndName(data, value);
    case kTypeTXT: case 19: case 22: case 23: case 24: case 25: case 26: case 27: case 29:
        shown = Shown::Nothing;
        return true;
    default:
        shown = Shown::Unknown;
        return true;
    }
}

} // namespace

ZonePrinter::ZonePrinter(DnsSink& out, std::string_view zone, std::string_view server)
    : m_out(out), m_zone(zone), m_server(server)
{
}

ZonePrinter::Step ZonePrinter::PrintRecord(ByteReader& r)
{
    ByteReader cur = r;
    Record rec;
    uint32_t ttl;
    uint16_t dataLength;
    if (!ExpandDnsName(cur, rec.owner) || !cur.U16(rec.type) || !cur.U16(rec.cls) || !cur.U32(ttl) ||
        !cur.U16(dataLength) || !cur.Window(dataLength, rec.data))
        return Step::Failed;

    if (rec.type == kTypeSOA) {
        Soa soa;
        if (!ReadSoa(rec.data, soa))
            return Step::Failed;
        r = cur;
        if (!m_first && rec.owner == m_origin)
            return Step::Closed;
        PrintSoa(rec, m_first);
    } else {
        std::string value;
        Shown shown;
        if (!RecordValue(rec.type, rec.data, value, shown))
            return Step::Failed;
        r = cur;
        std::string owner = OwnerColumn(rec.owner);
        if (shown == Shown::Line) {
            m_line.clear();
            AppendColumn(m_line, owner, 15);
            AppendColumn(m_line, ClassName(rec.cls), 2);
            AppendColumn(m_line, TypeName(rec.type), 5);
            m_line += value;
            m_out.Line(m_line);
        } else if (shown == Shown::Unknown)
            m_out.Line(FormatPrintf("; unknown type %u for %s", rec.type, rec.owner.c_str()));
    }
    m_first = false;
    ++m_count;
    return Step::Printed;
}

void ZonePrinter::PrintSoa(const Record& rec, bool first)
{
    Soa soa;
    ReadSoa(rec.data, soa);
    size_t dot = rec.owner.find('.');
    std::string label = rec.owner.substr(0, dot);
    std::string rest = dot == std::string::npos ? std::string() : rec.owner.substr(dot + 1);
    if (first) {
        m_origin = rec.owner;
        m_out.Line(FormatPrintf("; zone \"%s\" last serial %u", m_zone.c_str(), soa.serial));
        m_out.Line(FormatPrintf("; from %s at %s", m_server.c_str(), LocalTimeOfDay().c_str()));
    }
    m_out.Line("$ORIGIN " + rest);
    m_out.Line(FormatPrintf("%-15s %-2s SOA   %s %s (", label.c_str(), ClassName(rec.cls).c_str(),
                            soa.primary.c_str(), soa.mailbox.c_str()));
    m_out.Line(FormatPrintf("                %u %u %u %u %u)", soa.serial, soa.refresh, soa.retry, soa.expire,
                            soa.minimum));
}

// The owner as the first column shows it: "$ORIGIN" is announced before the
// first owner outside the zone's apex; owners inside the zone lose the zone
// suffix, the apex shows as "@" (four blanks before the announcement), and an
// owner repeated from the line before is left blank. Owners are compared with
// the zone without their final dot, which every expanded name carries.
std::string ZonePrinter::OwnerColumn(const std::string& owner)
{
    std::string_view bare = WithoutTrailingDot(owner);
    std::string_view zone = WithoutTrailingDot(m_zone);
    bool apex = EqualNoCase(bare, zone);
    std::string column = owner;
    if (m_originPending) {
        if (apex)
            column = "    ";
        else {
            m_out.Line("$ORIGIN " + m_zone);
            m_originPending = false;
        }
    }
    if (m_originPending || !apex) {
        if (bare.size() > zone.size()) {
            size_t at = bare.size() - zone.size();
            if (EqualNoCase(bare.substr(at), zone) && bare[at - 1] == '.')
                column = std::string(bare.substr(0, at - 1));
        }
    } else {
        column = "@";
    }
    if (column == m_previous)
        return {};
    m_previous = column;
    return column;
}

} // namespace corvane
