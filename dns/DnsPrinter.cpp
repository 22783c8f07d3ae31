#include "DnsPrinter.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include "DnsCodec.h"
#include "DnsTables.h"
#include "DnsText.h"
#include "RecordText.h"
#include "platform/Messages.h"

namespace corvane {

namespace {

std::string Dotted(ByteReader::Bytes address)
{
    std::string text;
    AppendDottedQuad(text, address.first<4>());
    return text;
}

// The first 32 data bytes as up to two hex lines (verbose only).
void HexDump(DnsSink& out, std::span<const uint8_t> data, bool verbose)
{
    if (!verbose)
        return;
    for (size_t at = 0; at < std::min<size_t>(data.size(), 32); at += 16)
        out.Line(DumpHexLine(data.subspan(at, std::min<size_t>(16, data.size() - at))));
}

bool NameLine(DnsSink& out, ByteReader& data, std::string prefix)
{
    std::string name;
    if (!ExpandDnsName(data, name))
        return false;
    out.Line(prefix + name);
    return true;
}

bool AddressLine(DnsSink& out, ByteReader& data, bool verbose)
{
    ByteReader::Bytes addr;
    if (!data.Take(4, addr))
        return false;
    out.Line(verbose ? FormatPrintf("    %s = %s", "IP address", Dotted(addr).c_str())
                     : FormatPrintf("    %s", Dotted(addr).c_str()));
    return true;
}

bool PrintSoa(DnsSink& out, ByteReader& data)
{
    std::string primary, mailbox;
    uint32_t serial, refresh, retry, expire, minimum;
    if (!ExpandDnsName(data, primary) || !ExpandDnsName(data, mailbox) || !data.U32(serial) ||
        !data.U32(refresh) || !data.U32(retry) || !data.U32(expire) || !data.U32(minimum))
        return false;
    out.Line("    nameserver = " + primary);
    out.Line("    mailaddress = " + mailbox);
    std::string line;
    FormatMessageText(line, "    serial number= %1!u!, refresh = %2!u!, retry = %3!u!,",
                      {(unsigned long long)serial, (unsigned long long)refresh, (unsigned long long)retry});
    out.Line(line);
    line.clear();
    FormatMessageText(line, "    expire = %1!u!, minimum = %2!u!.",
                      {(unsigned long long)expire, (unsigned long long)minimum});
    out.Line(line);
    return true;
}

bool PrintWks(DnsSink& out, ByteReader& data, bool verbose)
{
    HexDump(out, data.Rest(), verbose);
    uint8_t protocol;
    if (!AddressLine(out, data, verbose) || !data.U8(protocol))
        return false;
    if (protocol == 6) {
        // Every port the server names: 16 bytes a line, the later lines under the first.
        const auto bitmap = data.Rest();
        const std::string lead = "    wks = TCP ";
        for (size_t at = 0; at == 0 || at < bitmap.size(); at += 16)
            out.Line((at == 0 ? lead : std::string(lead.size(), ' ')) +
                     DumpHexLine(bitmap.subspan(at, std::min<size_t>(16, bitmap.size() - at))));
    }
    return true;
}

bool CharacterString(ByteReader& data, std::string& out)
{
    uint8_t len;
    ByteReader::Bytes text;
    if (!data.U8(len) || !data.Take(len, text))
        return false;
    AppendQuotedText(out, text);
    return true;
}

bool PrintHinfo(DnsSink& out, ByteReader& data)
{
    std::string line = "    HINFO = ";
    if (!CharacterString(data, line))
        return false;
    line += ' ';
    if (!CharacterString(data, line))
        return false;
    out.Line(line);
    return true;
}

bool PrintMx(DnsSink& out, ByteReader& data, bool verbose)
{
    uint16_t preference;
    std::string exchanger;
    if (!data.U16(preference) || !ExpandDnsName(data, exchanger))
        return false;
    out.Line(verbose ? FormatPrintf("    preference %u, mail exchanger = ", preference) + exchanger
                     : FormatPrintf("    %u, ", preference) + exchanger);
    return true;
}

// The types after the classic ones (and type 0): "TXT: " and the like, then
// the data in their standard presentation form.
bool PrintPresentation(DnsSink& out, uint16_t type, const ByteReader& data, bool verbose)
{
    HexDump(out, data.Rest(), verbose);
    std::string line = TypeName(type) + ": ";
    if (!RecordDataText(type, data, line))
        return false;
    out.Line(line);
    return true;
}

// False when the data do not hold what the type's lines need.
bool PrintData(DnsSink& out, uint16_t type, ByteReader data, bool verbose)
{
    switch (type) {
    case kTypeA:
        return AddressLine(out, data, verbose);
    case kTypeNS:
        return NameLine(out, data, "    nameserver = ");
    case kTypeMD:
    case kTypeMF:
        HexDump(out, data.Rest(), verbose);
        out.Line("Obsolete MD/MF");
        return NameLine(out, data, "");
    case kTypeCNAME:
        return NameLine(out, data, "    alias = ");
    case kTypeSOA:
        return PrintSoa(out, data);
    case kTypeMB:
    case kTypeMG:
    case kTypeMR:
    case kTypeNULL:
        HexDump(out, data.Rest(), verbose);
        out.Line("MB/MG/MR/NULL");
        return NameLine(out, data, "");
    case kTypeWKS:
        return PrintWks(out, data, verbose);
    case kTypePTR:
        return NameLine(out, data, "    host = ");
    case kTypeHINFO:
        return PrintHinfo(out, data);
    case kTypeMINFO:
        HexDump(out, data.Rest(), verbose);
        return NameLine(out, data, "    MINFO = ");
    case kTypeMX:
        return PrintMx(out, data, verbose);
    default:
        return PrintPresentation(out, type, data, verbose);
    }
}

bool PrintSection(DnsSink& out, ByteReader& r, unsigned count, bool verbose)
{
    for (unsigned i = 0; i < count; ++i)
        if (!PrintDnsRecord(out, r, verbose))
            return false;
    return true;
}

void PrintHeader(DnsSink& out, const DnsHeader& h, unsigned opcode, unsigned rcode)
{
    out.Line("HEADER:");
    out.Line(FormatPrintf("    opcode = %s, id = %u, rcode = %s", OpcodeName(opcode), h.id, RcodeName(rcode)));
    std::string flags = "    header flags: ";
    flags += (h.flags & kFlagReply) ? "reply" : "query";
    if (h.flags & kFlagAuthoritative)
        flags += ", auth. answer";
    if (h.flags & kFlagTruncated)
        flags += ", truncated";
    if (h.flags & kFlagRecursionDesired)
        flags += ", want recursion";
    if (h.flags & kFlagRecursionAvailable)
        flags += ", recursion avail";
    out.Line(flags + ".");
    std::string counts;
    FormatMessageText(counts, "    questions = %1!u!, answers = %2!u!, auth. records = %3!u!, additional = %4!u!",
                      {(unsigned long long)h.questions, (unsigned long long)h.answers,
                       (unsigned long long)h.authority, (unsigned long long)h.additional});
    out.Line(counts);
    out.Line("QUESTIONS:");
}

// Reads the question section, printing it when verbose; `first` gets the
// first question's name.
bool ReadQuestions(DnsSink& out, ByteReader& r, unsigned count, bool verbose, std::string& first)
{
    for (unsigned i = 0; i < count; ++i) {
        std::string name;
        uint16_t type, cls;
        if (!ExpandDnsName(r, name) || !r.U16(type) || !r.U16(cls))
            return false;
        if (i == 0)
            first = name;
        if (verbose)
            out.Line(FormatPrintf("    %s, type = %s, class = %u", name.c_str(),
                                  type == kTypeANY ? "all" : TypeName(type).c_str(), cls));
    }
    return true;
}

} // namespace

std::string DumpHexLine(std::span<const uint8_t> bytes)
{
    bytes = bytes.first(std::min<size_t>(bytes.size(), 16));
    std::string line;
    char hex[4];
    for (uint8_t b : bytes) {
        std::snprintf(hex, sizeof hex, "%02X ", b);
        line += hex;
    }
    line.resize(48, ' ');
    for (uint8_t b : bytes)
        line += (b < 0x20 || b > 0x7B) ? '.' : static_cast<char>(b);
    return line;
}

bool PrintDnsRecord(DnsSink& out, ByteReader& r, bool verbose)
{
    ByteReader cur = r;
    std::string owner;
    uint16_t type, cls, dataLength;
    uint32_t ttl;
    ByteReader data(r.Message(), 0, 0);
    if (!ExpandDnsName(cur, owner) || !cur.U16(type) || !cur.U16(cls) || !cur.U32(ttl) || !cur.U16(dataLength) ||
        !cur.Window(dataLength, data))
        return false;
    r = cur;
    out.Line(verbose ? "->  " + owner : owner);
    if (verbose)
        out.Line(FormatPrintf("    type = %s, class = %u, ttl = %u, dlen = %u", TypeName(type).c_str(), cls, ttl,
                              dataLength));
    if (cls != kClassIN) {
        out.Line("unknown");
        return true;
    }
    // Data that do not read as their type says lose only their own lines.
    if (!PrintData(out, type, data, verbose))
        out.Line(FormatPrintf("    unreadable %s data: ", TypeName(type).c_str()) + GenericDataText(data.Rest()));
    return true;
}

void PrintDnsReply(DnsSink& out, std::span<const uint8_t> msg, bool verbose)
{
    ByteReader r(msg);
    DnsHeader h;
    if (!ReadDnsHeader(r, h))
        return;
    unsigned opcode = (h.flags & 0x2000) ? 3 : (h.flags >> 11) & 7;
    unsigned rcode = std::min(h.Rcode(), 6u);
    if (verbose)
        PrintHeader(out, h, opcode, rcode);
    std::string question;
    if (!ReadQuestions(out, r, h.questions, verbose, question))
        return;
    if (!verbose && rcode > 0)
        out.Line(FormatPrintf("(%s) %s ", RcodeName(rcode), "failed to locate") + question);
    if (!verbose && h.answers == 0)
        return;
    if (verbose)
        out.Line("ANSWERS:");
    if (!PrintSection(out, r, h.answers, verbose) || !verbose)
        return;
    if (h.authority > 0) {
        out.Line("AUTHORITY RECORDS:");
        if (!PrintSection(out, r, h.authority, verbose))
            return;
    }
    if (h.additional > 0) {
        out.Line("ADDITIONAL RECORDS:");
        PrintSection(out, r, h.additional, verbose);
    }
}

} // namespace corvane
