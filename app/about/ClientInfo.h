#pragma once
// The client-information report of the About page: socket layer, host name
// and address, network configuration, free memory and free disk space, one
// line per fact (each ends in CR LF, with tabs between label and value).
//
// Every source can be replaced, so tests feed fixture files and fake lookups;
// the defaults read the running system.
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "DiskSpace.h"
#include "LocalHost.h"
#include "NetInterfaces.h"
#include "NumberFormat.h"
#include "SocketLayerInfo.h"

namespace corvane {

struct ClientInfoSources final {
    std::function<SocketLayerInfo()> socketLayer = QuerySocketLayer;
    std::function<std::string()> hostName = LocalHostName;   // empty = not known
    std::string resolvConfPath = "/etc/resolv.conf";
    std::string routePath = "/proc/net/route";
    std::string meminfoPath = "/proc/meminfo";
    std::string mountsPath = "/proc/mounts";
    std::function<std::vector<InterfaceEntry>()> interfaces = ListIpv4Interfaces;
    std::function<std::optional<int>(const std::string&)> mtu = InterfaceMtu;
    std::function<DiskSpace(const std::string&)> diskSpace = QueryDiskSpace;
    std::function<NumberFormat()> numberFormat = UserNumberFormat;
};

std::vector<std::string> BuildClientInfo(const ClientInfoSources& sources);

} // namespace corvane
