#include "ScanServices.h"

#include "ScanChecks.h"
#include "ScanSweep.h"

namespace corvane {
namespace {

enum class Check { Tcp, Dns, Snmp };

struct Service {
    unsigned flag;
    uint16_t port;
    Check check;
    const char* label;
};

constexpr Service kServices[] = {
    {kScanDns, 53, Check::Dns, " DNS"},       {kScanEcho, 7, Check::Tcp, " ECHO"},
    {kScanFtp, 21, Check::Tcp, " FTP"},       {kScanGopher, 70, Check::Tcp, " GOPH"},
    {kScanNntp, 119, Check::Tcp, " NNTP"},    {kScanPop3, 110, Check::Tcp, " POP3"},
    {kScanSmtp, 25, Check::Tcp, " SMTP"},     {kScanTelnet, 23, Check::Tcp, " TELN"},
    {kScanTime, 37, Check::Tcp, " TIME"},     {kScanHttp, 80, Check::Tcp, " HTTP"},
    {kScanImap4, 143, Check::Tcp, " IMAP4"},  {kScanSnmp, 161, Check::Snmp, " SNMP"},
};

bool Found(const Service& s, in_addr address, int udpMs, int tcpMs, const RunStatePtr& stop)
{
    switch (s.check) {
    case Check::Tcp: return TcpPortOpen(address, s.port, tcpMs, stop);
    case Check::Dns: return UdpProbeAnswered(address, s.port, DnsCheckQuery(), udpMs, 1, stop);
    case Check::Snmp: return UdpProbeAnswered(address, s.port, SnmpCheckProbe(), udpMs, 1, stop);
    }
    return false;
}

} // namespace

bool CheckServices(in_addr address, unsigned flags, int udpMs, int tcpMs, const RunStatePtr& stop, std::string& line)
{
    bool any = false;
    for (const Service& s : kServices) {
        if (StopRequested(stop))
            break;
        if (!(flags & s.flag) || !Found(s, address, udpMs, tcpMs, stop))
            continue;
        line += s.label;
        any = true;
    }
    return any;
}

} // namespace corvane
