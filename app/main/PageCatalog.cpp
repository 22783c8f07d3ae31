#include "PageCatalog.h"

#include "about/CAbout.h"
#include "dns/CToolLookup.h"
#include "icmp/CToolPing.h"
#include "icmp/CToolTrace.h"
#include "main/CToolPlaceholder.h"

namespace corvane {
namespace {

PageEntry Placeholder(const char* caption, int bit, unsigned descriptionId, int helpContext)
{
    return {caption, bit, [=](AppContext& app) -> CToolPage* {
                return new CToolPlaceholder(app, caption, descriptionId, helpContext);
            }};
}

template <typename Page>
PageEntry Tool(const char* caption, int bit)
{
    return {caption, bit, [](AppContext& app) -> CToolPage* { return new Page(app); }};
}

} // namespace

const std::vector<PageEntry>& PageCatalog()
{
    static const std::vector<PageEntry> pages = {
        Placeholder("Info", -1, 1242, 1700),
        Placeholder("Time", -1, 1243, 1600),
        Placeholder("HTML", -1, 1244, 1800),
        Tool<CToolPing>("Ping", 0),
        Tool<CToolTrace>("TraceRoute", 1),
        Tool<CToolLookup>("Lookup", 2),
        Placeholder("Finger", 3, 1231, 900),
        Placeholder("Whois", 4, 1238, 1000),
        Placeholder("LDAP", 5, 1232, 1400),
        Placeholder("Quote", 6, 1240, 1500),
        Placeholder("Scan", 7, 1236, 1200),
        Placeholder("SNMP", 8, 1239, 1300),
        Placeholder("WinNet", 9, 1234, 1100),
        Placeholder("Throughput", 10, 1241, 1900),
        Tool<CAbout>("About", -1),
    };
    return pages;
}

std::vector<int> PagesForMask(unsigned appletMask)
{
    std::vector<int> present;
    const auto& pages = PageCatalog();
    for (int i = 0; i < int(pages.size()); ++i)
        if (pages[i].appletBit < 0 || !(appletMask & (1u << pages[i].appletBit)))
            present.push_back(i);
    return present;
}

} // namespace corvane
