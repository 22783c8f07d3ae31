#include "InfoWorker.h"

#include <arpa/inet.h>
#include <memory>
#include "EchoEngine.h"
#include "HostWhois.h"
#include "platform/CallUnlessStopped.h"
#include "platform/HostLookup.h"
#include "platform/Messages.h"
#include "platform/Output.h"

namespace corvane {
namespace {

constexpr unsigned kMsgNameFailed = 11256;
constexpr unsigned kMsgAddressFailed = 11257;
constexpr unsigned kMsgEchoFailed = 11336;
constexpr unsigned kMsgReachable = 3401;
constexpr unsigned kMsgNoAddress = 3402;

class InfoRun final {
public:
    explicit InfoRun(const InfoJob& job) : m_job(job) {}

    void Run()
    {
        Step(0);
        AppendOutput(m_job.output, "\r\n");
        Step(1);
        if (!Stopped()) {
            LookUpHost();
            AppendOutput(m_job.output, "\r\n");
        }
        Step(2);
        if (!Stopped() && !m_nameFailed) {
            Echo();
            AppendOutput(m_job.output, "\r\n");
        }
        Step(3);
        // A name that did not resolve may still have a domain record.
        if (!Stopped()) {
            HostWhoisRequest whois;
            whois.server = m_job.whoisServer;
            whois.port = m_job.whoisPort;
            whois.host = m_job.host;
            whois.officialName = m_officialName;
            whois.address = m_target;
            whois.output = m_job.output;
            whois.runState = m_job.runState;
            HostWhoisLookup(whois);
            AppendOutput(m_job.output, "\r\n");
            SendPageMessage(m_job.page, kInfoRecordDone);
        }
    }

private:
    bool Stopped() const { return StopRequested(m_job.runState); }
    void Step(LPARAM n) const { SendPageMessage(m_job.page, WM_TOOL_JOB, 0, n); }
    void Tell(unsigned msg, const std::string& text) const
    {
        SendPageMessage(m_job.page, msg, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }

    void LookUpHost()
    {
        auto entry = std::make_shared<HostEntry>();
        auto outcome = std::make_shared<std::pair<bool, bool>>(false, false);   // found, reverse
        const std::string host = m_job.host;
        if (!CallUnlessStopped([=] { outcome->first = LookUpHostEntry(host, *entry, &outcome->second); },
                               m_job.runState))
            return;
        const bool reverse = outcome->second;
        if (reverse)
            ::inet_pton(AF_INET, host.c_str(), &m_target);
        if (!outcome->first) {
            AppendOutput(m_job.output, FormatMessage(reverse ? kMsgAddressFailed : kMsgNameFailed, host.c_str()));
            SendPageMessage(m_job.page, kInfoResolveFailed, reverse ? kInfoAddressFailed : kInfoNameFailed);
            m_nameFailed = !reverse;
            return;
        }
        if (!reverse && !entry->addresses.empty())
            m_target = entry->addresses.front();
        m_officialName = entry->name;
        // Names come from the resolver, which may have them from the network.
        Tell(kInfoOfficialName, EscapeProtocolText(entry->name));
        for (in_addr a : entry->addresses)
            Tell(kInfoAddress, DottedAddress(a));
        for (const std::string& alias : entry->aliases)
            Tell(kInfoAlias, EscapeProtocolText(alias));
        AppendOutput(m_job.output, HostReport(entry->name, entry->addresses, entry->aliases));
    }

    void Echo()
    {
        if (m_target.s_addr == 0) {
            AppendOutput(m_job.output, Message(kMsgNoAddress));
            return;
        }
        uint32_t roundTrip = 0;
        int32_t status = kEchoCannotRun;
        EchoJob echo;
        FillEchoJob(echo, DottedAddress(m_target), kInfoEchoTimeoutMs, &roundTrip, &status, kInfoEchoSize, 0, 0,
                    INVALID_SOCKET);
        echo.target.sin_addr = m_target;
        echo.runState = m_job.runState;
        echo.backEnd = m_job.backEnd;
        echo.count = kInfoEchoTries;
        int attempts = 0;
        while (attempts < kInfoEchoTries && !Stopped()) {
            ++attempts;
            if (EchoOnce(echo) == kEchoSuccess)
                break;
        }
        if (Stopped())
            return;
        const std::string address = DottedAddress(m_target);
        if (status == kEchoSuccess) {
            AppendOutput(m_job.output, FormatMessage(kMsgReachable, address.c_str(), unsigned(roundTrip)));
            return;
        }
        std::string line;
        FormatMessageText(line, Message(kMsgEchoFailed),
                          {address, IntArg(attempts), IntArg(status), ErrorText(status)});
        AppendOutput(m_job.output, line);
    }

    const InfoJob& m_job;
    in_addr m_target{};
    std::string m_officialName;
    bool m_nameFailed = false;
};

} // namespace

void RunInfo(const InfoJob& job)
{
    InfoRun(job).Run();
    SendPageMessage(job.page, WM_TOOL_JOB, kInfoEnd, -1);
    job.runState->store(kRunIdle);
    SendPageMessage(job.page, WM_TOOL_STATE);
}

bool StartInfoJob(const InfoJob& job)
{
    return StartWorker([job] { RunInfo(job); });
}

} // namespace corvane
