#include "HostLookup.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <netdb.h>
#include <string>
#include <vector>

#include "Messages.h"
#include "Output.h"
#include "SocketLayer.h"

namespace corvane {
namespace {

// The glibc *_r calls want a scratch buffer; a host with many aliases or
// addresses asks for a larger one (ERANGE).
constexpr size_t kFirstScratch = 2048;
constexpr size_t kMaxScratch = 1 << 20;

bool ParseDotted(std::string_view text, in_addr& addr)
{
    if (text.empty() || text.size() >= INET_ADDRSTRLEN || text.find('\0') != std::string_view::npos)
        return false;
    const std::string copy(text);
    return ::inet_pton(AF_INET, copy.c_str(), &addr) == 1;
}

// A name without NUL inside, as the resolver wants it.
bool ToHostName(std::string_view text, std::string& name)
{
    if (text.empty() || text.find('\0') != std::string_view::npos)
        return false;
    name.assign(text);
    return true;
}

bool LookupFailed(int code)
{
    SetLastSocketError(code);
    return false;
}

int ErrorFromLookup(int rc)
{
    switch (rc) {
    case EAI_NODATA:
    case EAI_ADDRFAMILY: return WSANO_DATA;
    case EAI_AGAIN: return 11002;   // WSATRY_AGAIN
    case EAI_SYSTEM: return SocketErrorFromErrno(errno);
    default: return WSAHOST_NOT_FOUND;
    }
}

struct AddrInfoFree {
    void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};
using AddrInfoList = std::unique_ptr<addrinfo, AddrInfoFree>;

// IPv4 addresses of `name` in the resolver's order; sets the last socket error on failure.
bool LookUpAddrInfo(const std::string& name, int flags, AddrInfoList& list)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;   // one entry per address, not one per socket type
    hints.ai_flags = flags;
    addrinfo* result = nullptr;
    const int rc = ::getaddrinfo(name.c_str(), nullptr, &hints, &result);
    list.reset(result);
    if (rc != 0) {
        SetLastSocketError(ErrorFromLookup(rc));
        return false;
    }
    return true;
}

in_addr AddressOf(const addrinfo& ai) { return reinterpret_cast<const sockaddr_in*>(ai.ai_addr)->sin_addr; }

void AddAddress(std::vector<in_addr>& addresses, in_addr addr)
{
    for (const in_addr& known : addresses)
        if (known.s_addr == addr.s_addr)
            return;
    addresses.push_back(addr);
}

void CopyHostent(const hostent& he, HostEntry& entry, bool withAddresses)
{
    if (he.h_name && entry.name.empty())
        entry.name = he.h_name;
    for (char** alias = he.h_aliases; alias && *alias; ++alias)
        entry.aliases.emplace_back(*alias);
    if (!withAddresses || he.h_addrtype != AF_INET || he.h_length != sizeof(in_addr))
        return;
    for (char** a = he.h_addr_list; a && *a; ++a) {
        in_addr addr;
        std::memcpy(&addr, *a, sizeof addr);
        AddAddress(entry.addresses, addr);
    }
}

// Runs a gethostby*_r call with a growing scratch buffer; true when it found the host.
template <typename Call>
bool HostentLookup(Call call, HostEntry& entry, bool withAddresses)
{
    for (size_t size = kFirstScratch; size <= kMaxScratch; size *= 2) {
        std::vector<char> scratch(size);
        hostent he{};
        hostent* found = nullptr;
        int herr = 0;
        const int rc = call(&he, scratch.data(), scratch.size(), &found, &herr);
        if (rc == ERANGE)
            continue;
        if (rc != 0 || !found)
            return false;
        CopyHostent(he, entry, withAddresses);
        return true;
    }
    return false;
}

bool ForwardLookup(const std::string& name, HostEntry& entry)
{
    AddrInfoList list;
    if (!LookUpAddrInfo(name, AI_CANONNAME, list))
        return false;
    for (const addrinfo* ai = list.get(); ai; ai = ai->ai_next)
        if (ai->ai_family == AF_INET && ai->ai_addr)
            AddAddress(entry.addresses, AddressOf(*ai));
    if (entry.addresses.empty())
        return LookupFailed(WSANO_DATA);
    entry.name = list->ai_canonname ? list->ai_canonname : name;
    // Aliases only come with a host entry; without one the report just has none.
    HostentLookup([&](hostent* he, char* buf, size_t len, hostent** found, int* herr) {
        return ::gethostbyname_r(name.c_str(), he, buf, len, found, herr);
    }, entry, false);
    return true;
}

// gethostbyaddr_r rather than getnameinfo: only a host entry carries the aliases.
bool ReverseLookup(in_addr addr, HostEntry& entry)
{
    const bool found = HostentLookup([&](hostent* he, char* buf, size_t len, hostent** result, int* herr) {
        return ::gethostbyaddr_r(&addr, sizeof addr, AF_INET, he, buf, len, result, herr);
    }, entry, true);
    if (!found || entry.name.empty())
        return LookupFailed(WSAHOST_NOT_FOUND);
    if (entry.addresses.empty())
        entry.addresses.push_back(addr);
    return true;
}

// "Label: first" then "         next" for the rest.
void AddListLines(std::vector<std::string>& lines, unsigned labelId, const std::vector<std::string>& items)
{
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string item = EscapeProtocolText(items[i]);
        if (i == 0)
            lines.push_back(FormatPrintf("%s: %s\r\n", Message(labelId).c_str(), item.c_str()));
        else
            lines.push_back(FormatPrintf("         %s\r\n", item.c_str()));
    }
}

} // namespace

std::string HostReport(std::string_view name, const std::vector<in_addr>& addresses,
                       const std::vector<std::string>& aliases)
{
    constexpr size_t kMaxReport = 1023;
    std::vector<std::string> lines;
    // Names come from the network (a PTR record, a server's answer).
    lines.push_back(FormatMessage(11298, EscapeProtocolText(name).c_str()));
    std::vector<std::string> dotted;
    for (in_addr a : addresses)
        dotted.push_back(DottedAddress(a));
    AddListLines(lines, 11270, dotted);
    AddListLines(lines, 11299, aliases);
    // Stop at the first line that does not fit: a continuation line without
    // its heading would read as part of the list before it.
    std::string report;
    for (const std::string& line : lines) {
        if (report.size() + line.size() > kMaxReport)
            break;
        report += line;
    }
    return report;
}

bool IsDottedAddress(std::string_view text)
{
    in_addr addr;
    return ParseDotted(text, addr);
}

bool ReverseLookupName(in_addr addr, std::string& name)
{
    HostEntry entry;
    if (!ReverseLookup(addr, entry))
        return false;
    name = entry.name;
    return true;
}

bool ResolveHost(sockaddr_in& addr, std::string_view text)
{
    addr.sin_family = AF_INET;
    in_addr dotted;
    if (ParseDotted(text, dotted)) {
        addr.sin_addr = dotted;
        return true;
    }
    std::string name;
    if (!ToHostName(text, name))
        return LookupFailed(WSAHOST_NOT_FOUND);
    AddrInfoList list;
    if (!LookUpAddrInfo(name, 0, list))
        return false;
    const addrinfo* first = list.get();
    // 255.255.255.255 is what the classic address parser returns for "no
    // address"; an answer holding it is not usable.
    if (!first || first->ai_family != AF_INET || !first->ai_addr || AddressOf(*first).s_addr == INADDR_NONE)
        return LookupFailed(WSANO_DATA);
    addr.sin_addr = AddressOf(*first);
    return true;
}

bool LookUpHostEntry(std::string_view text, HostEntry& entry, bool* reverse)
{
    in_addr addr;
    *reverse = ParseDotted(text, addr);
    std::string name;
    return *reverse ? ReverseLookup(addr, entry) : ToHostName(text, name) && ForwardLookup(name, entry);
}

std::string HostEntryReport(std::string_view text, bool* found)
{
    const std::string host(text);
    HostEntry entry;
    bool reverse = false;
    *found = LookUpHostEntry(text, entry, &reverse);
    if (!*found)
        return FormatMessage(reverse ? 11257 : 11256, host.c_str());
    return HostReport(entry.name, entry.addresses, entry.aliases);
}

void ShowLookingUp(std::string_view text, WindowHandle status)
{
    if (!status)
        return;
    std::string line = FormatMessage(11297, std::string(text).c_str());
    line.resize(std::min(line.size(), line.find('\r')));
    SetWindowText(status, line);
}

bool ReportHostEntry(std::string_view text, WindowHandle output, WindowHandle status)
{
    ShowLookingUp(text, status);
    bool found = false;
    AppendOutput(output, HostEntryReport(text, &found));
    return found;
}

} // namespace corvane
