#include "PageCatalog.h"

#include <functional>
#include <map>
#include <string>
#include "ToolCatalog.h"
#include "about/CAbout.h"
#include "discovery/winnet/CToolMisc.h"
#include "discovery/CToolHostInfo.h"
#include "discovery/CToolMeter.h"
#include "discovery/CToolScan.h"
#include "dns/CToolLookup.h"
#include "icmp/CToolPing.h"
#include "icmp/CToolTrace.h"
#include "ldap/CToolLDAP.h"
#include "snmp/CTPsnmp.h"
#include "web/CToolHtml.h"
#include "textproto/CToolFinger.h"
#include "textproto/CToolQuote.h"
#include "textproto/CToolTime.h"
#include "textproto/CToolWhois.h"

namespace corvane {
namespace {

using PageFactory = std::function<CToolPage*(AppContext&)>;

template <typename Page>
PageFactory View()
{
    return [](AppContext& app) -> CToolPage* { return new Page(app); };
}

const std::map<std::string, PageFactory>& Views()
{
    static const std::map<std::string, PageFactory> views = {
        {"Ping", View<CToolPing>()},
        {"TraceRoute", View<CToolTrace>()},
        {"Lookup", View<CToolLookup>()},
        {"Finger", View<CToolFinger>()},
        {"Whois", View<CToolWhois>()},
        {"LDAP", View<CToolLDAP>()},
        {"Quote", View<CToolQuote>()},
        {"SNMP", View<CTPsnmp>()},
        {"Time", View<CToolTime>()},
        {"HTML", View<CToolHtml>()},
        {"WinNet", View<CToolMisc>()},
        {"Info", View<CToolHostInfo>()},
        {"Throughput", View<CToolMeter>()},
        {"Scan", View<CToolScan>()},
        {"About", View<CAbout>()},
    };
    return views;
}

} // namespace

CToolPage* CreatePage(int index, AppContext& app)
{
    const ToolEntry& tool = ToolCatalog().at(size_t(index));
    auto it = Views().find(tool.caption);
    if (it != Views().end())
        return it->second(app);
    return new CToolPage(tool.create(app));   // the common controls show any model
}

} // namespace corvane
