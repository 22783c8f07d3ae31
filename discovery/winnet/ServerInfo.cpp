#include "ServerInfo.h"

#include <memory>
#include "SambaCalls.h"
#include "SambaClient.h"
#include "StoppableLookup.h"
#include "TextJob.h"
#include "TextMessages.h"
#include "platform/Messages.h"
#include "platform/Output.h"

namespace corvane {
namespace {

constexpr std::pair<uint32_t, const char*> kTypeLines[] = {
    {0x1, "  Workstation"}, {0x2, "  Server"}, {0x4, "  SQL Server"},
    {0x8, "  Domain Controller"}, {0x10, "  Domain Backup"},
};

} // namespace

std::vector<std::string> ServerInfoLines(const ServerInfo& info, const std::string& requested)
{
    if (info.status == kNerrInvalidComputer)
        return {"Invalid server name \"" + EscapeProtocolText(requested) + "\""};
    if (info.status != 0)
        return {FormatPrintf("%s %u", "Failed to get info.", unsigned(info.status))};
    if (!info.hasName)
        return {"Failed to get info."};
    std::vector<std::string> lines{EscapeProtocolText(info.name),
                                   FormatPrintf("%s %d.%d", "WinNet Version", int(info.versionMajor),
                                                int(info.versionMinor))};
    for (const auto& [bit, text] : kTypeLines)
        if (info.type & bit)
            lines.emplace_back(text);
    if (info.hasComment)
        lines.push_back(EscapeProtocolText(info.comment));
    return lines;
}

bool RunServerInfoJob(const ServerInfoJob& job)
{
    NotifyJobStarted(job.page);
    SambaClient* client = nullptr;
    if (const SambaLoad load = LoadSamba(&client); load != SambaLoad::Loaded) {
        AppendOutput(job.output, std::string(SambaLoadFailure(load)) + "\r\n");
        AppendOutput(job.output, Message(kMsgCompleted) + "\r\n");
        NotifyJobEnded(job.page, job.runState, kJobFailed);
        return false;
    }
    const JobStop stop{job.runState, nullptr, nullptr};
    auto info = std::make_shared<ServerInfo>();
    const std::string server = job.server;
    bool stopped = !RunSambaCall([info, server, client] { *info = client->QueryServerInfo(server); }, job.runState);
    if (!stopped && info->status != 0) {
        // Samba says only that it could not connect: a name that resolves to
        // no address at all names no server.
        sockaddr_in addr{};
        const std::string host = server.rfind("\\\\", 0) == 0 ? server.substr(2) : server;
        switch (ResolveUnlessStopped(host, addr, stop)) {
        case LookupOutcome::Stopped: stopped = true; break;
        case LookupOutcome::Failed: info->status = kNerrInvalidComputer; break;
        case LookupOutcome::Found: break;
        }
    }
    stopped = stopped || stop.Requested();
    if (!stopped) {
        for (const std::string& line : ServerInfoLines(*info, server))
            AppendOutput(job.output, line + "\r\n");
        AppendOutput(job.output, Message(kMsgCompleted) + "\r\n");
    }
    const bool described = !stopped && info->status == 0 && info->hasName;
    NotifyJobEnded(job.page, job.runState, stopped ? kJobCancelled : described ? kJobAnswered : kJobFailed);
    return described;
}

bool StartServerInfoJob(ServerInfoJob job)
{
    const RunStatePtr state = job.runState;
    const WindowHandle output = job.output;
    return StartTextJob(state, output, [job = std::move(job)] { RunServerInfoJob(job); });
}

} // namespace corvane
