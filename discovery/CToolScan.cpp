#include "CToolScan.h"

namespace corvane {

CToolScan::CToolScan(AppContext& app, QWidget* parent) : CToolPage(std::make_unique<ScanModel>(app), parent)
{
    AddOptionControl("start", 0, 0);
    AddOptionControl("end", 0, 1);
    AddOptionControl("timeout", 0, 2);
    const char* boxes[] = {"resolve", "dns", "echo", "ftp", "gopher", "http", "nntp", "pop3",
                           "time", "smtp", "imap4", "snmp", "allip", "slow"};
    int i = 0;
    for (const char* name : boxes) {
        AddOptionControl(name, 1 + i / 4, i % 4);
        ++i;
    }
    AddOptionControl("ports", 5, 0);
    AddOptionControl("Port1", 5, 1);
    AddOptionControl("Port2", 5, 2);
}

} // namespace corvane
