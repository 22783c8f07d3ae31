#include "SnmpRender.h"

#include <cstdio>
#include "platform/ByteReader.h"
#include "platform/Profile.h"

namespace corvane {
namespace {

constexpr uint8_t kTagInteger = 0x02;
constexpr uint8_t kTagOctetString = 0x04;
constexpr uint8_t kTagNull = 0x05;
constexpr uint8_t kTagObjectId = 0x06;
constexpr uint8_t kTagIpAddress = 0x40;
constexpr uint8_t kTagCounter = 0x41;
constexpr uint8_t kTagGauge = 0x42;
constexpr uint8_t kTagTimeTicks = 0x43;
constexpr uint8_t kTagOpaque = 0x44;
constexpr uint8_t kTagTrap = 0xA4;
constexpr unsigned kNoTrap = 9999;

// An element's tag, declared length and its content as far as the input goes.
struct Element {
    uint8_t tag = 0;
    size_t length = 0;
    ByteReader::Bytes content;
    size_t contentStart = 0;
};

// Reads a tag and length at the reader's position and leaves the reader at
// the content. False when the header itself runs past the input.
bool ReadHeader(ByteReader& in, Element& e)
{
    // A header needs a tag and a length byte; an element with no content
    // (an empty string, a NULL) is complete with those two.
    uint8_t first = 0;
    if (!in.Has(2) || !in.U8(e.tag) || !in.U8(first))
        return false;
    e.length = first;
    if (first >= 0x80) {
        e.length = 0;
        for (int n = first & 0x7F; n > 0; --n) {
            uint8_t b = 0;
            if (!in.U8(b))
                return false;
            // A length beyond any datagram only has to stay beyond it.
            e.length = e.length > (SIZE_MAX >> 9) ? SIZE_MAX : (e.length << 8 | b);
        }
    }
    e.contentStart = in.Pos();
    e.content = in.Rest().first(std::min(e.length, in.Remaining()));
    return true;
}

uint32_t Unsigned32(ByteReader::Bytes content)
{
    uint32_t value = 0;
    for (uint8_t b : content)
        value = value << 8 | b;
    return value;
}

void AppendF(std::string& out, const char* format, unsigned a, unsigned b = 0)
{
    char buffer[48];
    const int n = std::snprintf(buffer, sizeof buffer, format, a, b);
    if (n > 0)
        out.append(buffer, std::min(size_t(n), sizeof buffer - 1));
}

void AppendHex(std::string& out, ByteReader::Bytes bytes, const char* format)
{
    for (uint8_t b : bytes)
        AppendF(out, format, b);
}

bool IsTextTag(uint8_t tag)
{
    switch (tag & 0x1F) {
    case 0x12: case 0x13: case 0x14: case 0x15: case 0x1A: case 0x1B: case 0x1C:
        return true;
    default:
        return tag == kTagOctetString;
    }
}

class Renderer final {
public:
    Renderer(std::span<const uint8_t> datagram, bool longForm, const SnmpNames* names, std::string* identifier,
             unsigned* trapType)
        : m_in(datagram), m_long(longForm), m_names(names), m_identifier(identifier), m_trapType(trapType)
    {
        if (m_identifier)
            m_identifier->clear();
        if (m_trapType)
            *m_trapType = kNoTrap;
    }

    std::string Run()
    {
        Element e;
        while (ReadHeader(m_in, e)) {
            m_afterName = m_nameLast;
            m_nameLast = false;
            if (IsConstructed(e.tag)) {
                Marker(e);   // the scan goes on inside
                continue;
            }
            Primitive(e);
            if (!m_in.Skip(e.content.size()) || e.content.size() < e.length)
                break;   // the input ran out inside this element
        }
        return std::move(m_out);
    }

private:
    static bool IsConstructed(uint8_t tag) { return (tag >= 0xA0 && tag <= 0xA4) || (tag & 0x1F) == 0x10; }

    void Marker(const Element& e)
    {
        static const char* const kPdus[] = {" GET(%u)", " GNR(%u)", " GRS(%u)", " SET(%u)"};
        if (e.tag == kTagTrap) {
            Trap(e);
        } else if (e.tag >= 0xA0 && e.tag <= 0xA3) {
            if (m_long)
                AppendF(m_out, kPdus[e.tag - 0xA0], unsigned(e.length));
            else
                m_out.clear();
        } else if (m_long) {
            AppendF(m_out, " S(%u)", unsigned(e.length));
        }
    }

    void Primitive(const Element& e)
    {
        switch (e.tag) {
        case kTagNull:
            if (m_long)
                m_out += " Null";
            // Nothing shown in the short form: the next name still needs a line of its own.
            m_lineEndDue = !m_long;
            return;
        case kTagObjectId:
            ObjectId(e.content);
            return;
        case kTagIpAddress:
            m_out += m_long || !m_names ? " Addr:" : "=";
            for (size_t i = 0; i < e.content.size(); ++i)
                AppendF(m_out, i == 0 ? "%u" : ".%u", e.content[i]);
            m_lineEndDue = !m_long;
            return;
        case kTagCounter:
            return Number(" Cntr:%u", e.content);
        case kTagGauge:
            return Number(" Gauge:%u", e.content);
        case kTagTimeTicks:
            return Number(" Tick:%u", e.content);
        case kTagInteger:
            return Number(" Int:%u", e.content);
        case kTagOpaque:
            m_out += " Opaq:";
            AppendHex(m_out, e.content, "%02X");
            m_lineEndDue = !m_long;
            return;
        default:
            break;
        }
        if (IsTextTag(e.tag)) {
            m_out += m_long ? " " : "=";
            Text(e.content);
            if (!m_long)
                m_out += "\r\n";
            m_lineEndDue = false;
        } else {
            AppendF(m_out, " UNK(%u-%u):", e.tag, unsigned(e.length));
            AppendHex(m_out, e.content, "%02X");
            m_lineEndDue = !m_long;
        }
    }

    void Number(const char* longFormat, ByteReader::Bytes content)
    {
        const unsigned value = Unsigned32(content);
        if (m_long)
            AppendF(m_out, longFormat, value);
        else
            AppendF(m_out, m_names ? "=%u" : "=%u\r\n", value);
        m_lineEndDue = !m_long && m_names;
    }

    void Text(ByteReader::Bytes content)
    {
        size_t i = 0;
        for (; i < content.size(); ++i) {
            const uint8_t c = content[i];
            const bool printable = (c >= 0x20 && c <= 0x7E) || (m_names && (c == '\r' || c == '\n'));
            if (!printable)
                break;
            m_out += char(c);
        }
        AppendHex(m_out, content.subspan(i), "%02x");
    }

    void ObjectId(ByteReader::Bytes content)
    {
        const std::string numbers = IdentifierText(content, nullptr);
        if (m_identifier && m_names && !m_identifierTaken)
            *m_identifier = numbers;
        m_identifierTaken = true;

        bool isName = !m_long;
        if (m_long) {
            m_out += " Obj:";
        } else if (!m_out.empty() && m_out[0] == '=') {
            m_out.clear();
        } else if (m_afterName) {
            // An identifier-valued variable: "=" keeps the value apart from the name.
            m_out += "=";
            isName = false;
        } else if (m_lineEndDue) {
            // The last value carries no line end: keep the next name off it.
            m_out += "\r\n";
        }
        m_out += m_names ? IdentifierText(content, m_names) : numbers;
        m_nameLast = isName;
        m_lineEndDue = !isName && !m_long;
    }

    // The identifier rule: "c/40.c%40" for the first byte ("0.0" for 0),
    // then "." and each base-128 sub-identifier; with names, each prefix
    // written so far may be replaced by its name, and the whole once more.
    static std::string IdentifierText(ByteReader::Bytes content, const SnmpNames* names)
    {
        std::string text;
        if (content.empty())
            return text;
        const uint8_t c = content[0];
        AppendF(text, "%u.%u", c / 40u, c % 40u);
        Rename(text, names);
        uint32_t value = 0;
        bool pending = false;
        for (size_t i = 1; i < content.size(); ++i) {
            value = value << 7 | (content[i] & 0x7F);
            pending = true;
            if (content[i] & 0x80)
                continue;
            AppendF(text, ".%u", value);
            Rename(text, names);
            value = 0;
            pending = false;
        }
        if (pending) {
            AppendF(text, ".%u", value);
            Rename(text, names);
        }
        Rename(text, names);
        return text;
    }

    static void Rename(std::string& text, const SnmpNames* names)
    {
        if (!names)
            return;
        std::string name = names->ObjectName(text);
        if (!name.empty())
            text = std::move(name);
    }

    // The generic trap number is the first INTEGER inside the trap PDU.
    void Trap(const Element& e)
    {
        unsigned generic = kNoTrap;
        ByteReader inner(m_in.Message(), e.contentStart, e.contentStart + e.content.size());
        Element item;
        while (ReadHeader(inner, item)) {
            if (item.tag == kTagInteger) {
                generic = Unsigned32(item.content);
                break;
            }
            if (!inner.Skip(item.content.size()))
                break;
        }
        std::string name;
        if (m_names) {
            if (m_trapType)
                *m_trapType = generic;
            name = m_names->TrapName(generic);
        } else {
            name = std::to_string(generic);
        }
        const std::string marker = "Trap(" + name + "):";
        if (m_out.rfind("Trap", 0) == 0)
            m_out = marker;
        else
            m_out += marker;
        m_lineEndDue = false;
    }

    ByteReader m_in;
    bool m_long;
    const SnmpNames* m_names;
    std::string* m_identifier;
    unsigned* m_trapType;
    std::string m_out;
    bool m_identifierTaken = false;
    bool m_lineEndDue = false;   // a value without line end was written last (short form): a name that follows starts a line
    bool m_nameLast = false;     // the element just rendered was a variable's name (short form)
    bool m_afterName = false;    // the element being rendered follows a variable's name
};

} // namespace

SnmpNameTable SnmpNameTable::Read(const Profile& profile)
{
    return SnmpNameTable(profile.Entries("SNMP\\Obj"), profile.Entries("SNMP\\Trap"));
}

std::string SnmpNameTable::ObjectName(std::string_view rendered) const
{
    const auto it = m_objects.find(rendered);
    return it == m_objects.end() ? std::string() : it->second;
}

std::string SnmpNameTable::TrapName(unsigned generic) const
{
    const auto it = m_traps.find(std::to_string(generic));
    return it == m_traps.end() ? std::string("unk") : it->second;
}

std::string RenderSnmp(std::span<const uint8_t> datagram, bool longForm)
{
    return Renderer(datagram, longForm, nullptr, nullptr, nullptr).Run();
}

std::string RenderSnmp(std::span<const uint8_t> datagram, bool longForm, const SnmpNames& names,
                       std::string* identifier, unsigned* trapType)
{
    return Renderer(datagram, longForm, &names, identifier, trapType).Run();
}

} // namespace corvane
