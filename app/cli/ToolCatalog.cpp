#include "ToolCatalog.h"

#include "about/AboutModel.h"
#include "model/HistoryList.h"
#include "FingerModel.h"
#include "HtmlModel.h"
#include "InfoModel.h"
#include "LdapModel.h"
#include "LookupModel.h"
#include "MeterModel.h"
#include "PingModel.h"
#include "QuoteModel.h"
#include "ScanModel.h"
#include "SnmpModel.h"
#include "TimeModel.h"
#include "TraceModel.h"
#include "WhoisModel.h"
#include "WinNetModel.h"

namespace corvane {
namespace {

template <typename Model>
ToolEntry Tool(const char* caption, int bit)
{
    return {caption, bit, [](AppContext& app) -> std::unique_ptr<ToolModel> { return std::make_unique<Model>(app); }};
}

} // namespace

const std::vector<ToolEntry>& ToolCatalog()
{
    static const std::vector<ToolEntry> tools = {
        Tool<InfoModel>("Info", -1),
        Tool<TimeModel>("Time", -1),
        Tool<HtmlModel>("HTML", -1),
        Tool<PingModel>("Ping", 0),
        Tool<TraceModel>("TraceRoute", 1),
        Tool<LookupModel>("Lookup", 2),
        Tool<FingerModel>("Finger", 3),
        Tool<WhoisModel>("Whois", 4),
        Tool<LdapModel>("LDAP", 5),
        Tool<QuoteModel>("Quote", 6),
        Tool<ScanModel>("Scan", 7),
        Tool<SnmpModel>("SNMP", 8),
        Tool<WinNetModel>("WinNet", 9),
        Tool<MeterModel>("Throughput", 10),
        Tool<AboutModel>("About", -1),
    };
    return tools;
}

std::vector<int> ToolsForMask(unsigned appletMask)
{
    std::vector<int> present;
    const auto& tools = ToolCatalog();
    for (int i = 0; i < int(tools.size()); ++i)
        if (tools[size_t(i)].appletBit < 0 || !(appletMask & (1u << tools[size_t(i)].appletBit)))
            present.push_back(i);
    return present;
}

int FindTool(const std::string& name, unsigned appletMask)
{
    for (int i : ToolsForMask(appletMask))
        if (SameTextIgnoringCase(ToolCatalog()[size_t(i)].caption, name))
            return i;
    return -1;
}

} // namespace corvane
