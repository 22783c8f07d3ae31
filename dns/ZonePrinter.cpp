#include "ZonePrinter.h"

#include <cstdio>
#include <ctime>
#include <strings.h>
#include "DnsCodec.h"
#include "DnsTables.h"
#include "DnsText.h"
#include "RecordText.h"
#include "platform/Messages.h"

namespace corvane {

struct ZonePrinter::Record {
    std::string owner;
    uint16_t type = 0;
    uint16_t cls = 0;
    ByteReader data{ByteReader::Bytes{}};
};

struct ZonePrinter::Soa {
    std::string primary, mailbox;
    uint32_t serial = 0, refresh = 0, retry = 0, expire = 0, minimum = 0;

    bool Read(ByteReader data)
    {
        return ExpandDnsName(data, primary) && ExpandDnsName(data, mailbox) && data.U32(serial) &&
               data.U32(refresh) && data.U32(retry) && data.U32(expire) && data.U32(minimum);
    }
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

// Names of the services a WKS port bitmap shows by name; other ports show
// by number.
constexpr struct {
    unsigned port;
    const char* name;
} kWellKnownServices[] = {{7, "echo"},     {9, "discard"}, {11, "systat"}, {13, "daytime"},
                          {15, "netstat"}, {17, "qotd"},   {19, "chargen"}, {21, "ftp"},
                          {23, "telnet"},  {25, "smtp"}};

void AppendService(std::string& out, unsigned port)
{
    for (const auto& s : kWellKnownServices)
        if (s.port == port) {
            out += s.name;
            return;
        }
    out += std::to_string(port);
}

// Address, protocol and every port of the bitmap, comma-separated.
bool WksText(ByteReader data, std::string& value)
{
    ByteReader::Bytes addr;
    uint8_t protocol;
    if (!data.Take(4, addr) || !data.U8(protocol))
        return false;
    std::string services = protocol == 6 ? "TCP " : protocol == 17 ? "UDP " : "";
    const size_t start = services.size();
    ForEachSetBit(data.Rest(), [&](unsigned port) {
        if (services.size() > start)
            services += ',';
        AppendService(services, port);
    });
    AppendDottedQuad(value, addr.first<4>());
    value += ' ';
    value += services;
    return true;
}

// The value column of a record other than SOA; false when its data cannot be read.
bool RecordValue(uint16_t type, const ByteReader& data, std::string& value)
{
    if (type == kTypeWKS)
        return WksText(data, value);
    return RecordDataText(type, data, value);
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
    r = cur;
    if (rec.type == kTypeSOA && !m_first && rec.owner == m_origin)
        return Step::Closed;
    if (!PrintData(rec))
        m_out.Line(FormatPrintf("; unreadable %s record for %s: ", TypeName(rec.type).c_str(), rec.owner.c_str()) +
                   GenericDataText(rec.data.Rest()));
    m_first = false;
    ++m_count;
    return Step::Printed;
}

bool ZonePrinter::PrintData(const Record& rec)
{
    if (rec.type == kTypeSOA) {
        Soa soa;
        if (!soa.Read(rec.data))
            return false;
        PrintSoa(rec, soa, m_first);
        return true;
    }
    std::string value;
    if (!RecordValue(rec.type, rec.data, value))
        return false;
    m_line.clear();
    AppendColumn(m_line, OwnerColumn(rec.owner), 15);
    AppendColumn(m_line, ClassName(rec.cls), 2);
    AppendColumn(m_line, TypeName(rec.type), 5);
    m_line += value;
    m_out.Line(m_line);
    return true;
}

void ZonePrinter::PrintSoa(const Record& rec, const Soa& soa, bool first)
{
    const size_t dot = FirstLabelEnd(rec.owner);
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
            if (EqualNoCase(bare.substr(at), zone) && IsLabelDot(bare, at - 1))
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
