#include "ClientInfo.h"

#include <set>
#include "MemInfo.h"
#include "MountTable.h"
#include "ResolvConf.h"
#include "RouteTable.h"
#include "TextFile.h"
#include "platform/Messages.h"

namespace corvane {
namespace {

using Lines = std::vector<std::string>;

void AddSocketLayer(Lines& out, const SocketLayerInfo& s)
{
    out.push_back(FormatMessage(107, s.description.c_str()));
    out.push_back(FormatMessage(108, s.status.c_str()));
    out.push_back(FormatMessage(105, s.versionMajor, s.versionMinor, s.highestMajor, s.highestMinor));
    out.push_back(FormatMessage(106, s.maxSockets, s.maxDatagram));
}

// The host name, and the address of the interface the report describes: what
// the name resolves to may be a loopback alias that says nothing of the network.
void AddLocalHost(Lines& out, const ClientInfoSources& src, const InterfaceEntry* chosen)
{
    const std::string host = src.hostName();
    if (!host.empty())
        out.push_back(FormatMessage(110, host.c_str()));
    if (chosen != nullptr && !chosen->address.empty())
        out.push_back(FormatMessage(109, chosen->address.c_str()));
}

void AddResolver(Lines& out, const ClientInfoSources& src)
{
    const std::optional<std::string> text = ReadTextFile(src.resolvConfPath);
    if (!text)
        return;
    const ResolverConfig config = ParseResolvConf(*text);
    if (!config.domain.empty())
        out.push_back(FormatMessage(111, config.domain.c_str()));
    if (!config.nameServers.empty())
        out.push_back(FormatMessage(113, config.nameServers.c_str()));
}

std::optional<DefaultRoute> ReadDefaultRoute(const ClientInfoSources& src)
{
    const std::optional<std::string> routes = ReadTextFile(src.routePath);
    return routes ? ParseDefaultRoute(*routes) : std::nullopt;
}

void AddInterface(Lines& out, const ClientInfoSources& src, const std::optional<DefaultRoute>& route,
                  const InterfaceEntry* chosen)
{
    if (route && !route->gateway.empty())
        out.push_back(FormatMessage(114, route->gateway.c_str()));
    if (chosen == nullptr)
        return;
    if (!chosen->netmask.empty())
        out.push_back(FormatMessage(115, chosen->netmask.c_str()));
    if (const std::optional<int> mtu = src.mtu(chosen->name))
        out.push_back(FormatMessage(116, std::to_string(*mtu).c_str()));
}

void AddMemory(Lines& out, const ClientInfoSources& src, const NumberFormat& number)
{
    const std::optional<std::string> text = ReadTextFile(src.meminfoPath);
    const std::optional<uint64_t> kb = text ? ParseAvailableMemoryKb(*text) : std::nullopt;
    if (kb)
        out.push_back(FormatMessage(127, FormatGrouped(*kb, number).c_str()));
}

// The disk messages name a drive letter ("%c"); here a mount point stands in its place.
std::string DiskFormat(unsigned id)
{
    std::string format = Message(id);
    const size_t at = format.find("%c");
    if (at != std::string::npos)
        format[at + 1] = 's';
    return format;
}

// Mount points may hold any byte; keep control characters out of the report.
std::string Printable(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return text;
}

void AddDisks(Lines& out, const ClientInfoSources& src, const NumberFormat& number)
{
    const std::optional<std::string> text = ReadTextFile(src.mountsPath);
    if (!text)
        return;
    const std::string freeFormat = DiskFormat(128);
    const std::string unavailableFormat = DiskFormat(104);
    // One line per device: bind mounts and subvolumes share its free space.
    std::set<std::string> listed;
    for (const MountEntry& mount : LocalDiskMounts(*text)) {
        const DiskSpace space = src.diskSpace(mount.mountPoint);
        if (space.state == DiskSpace::State::Skip || !listed.insert(mount.source).second)
            continue;
        const std::string name = Printable(mount.mountPoint);
        if (space.state == DiskSpace::State::Free)
            out.push_back(FormatPrintf(freeFormat.c_str(), name.c_str(), FormatGrouped(space.freeKb, number).c_str()));
        else
            out.push_back(FormatPrintf(unavailableFormat.c_str(), name.c_str()));
    }
}

} // namespace

std::vector<std::string> BuildClientInfo(const ClientInfoSources& sources)
{
    Lines lines;
    const NumberFormat number = sources.numberFormat();
    const std::optional<DefaultRoute> route = ReadDefaultRoute(sources);
    const std::vector<InterfaceEntry> interfaces = sources.interfaces();
    const InterfaceEntry* chosen = ChooseReportInterface(interfaces, route ? route->interface : std::string());
    AddSocketLayer(lines, sources.socketLayer());
    AddLocalHost(lines, sources, chosen);
    AddResolver(lines, sources);
    AddInterface(lines, sources, route, chosen);
    AddMemory(lines, sources, number);
    AddDisks(lines, sources, number);
    return lines;
}

} // namespace corvane
