#include "ServerInfo.h"

#include <memory>
#include <netapi.h>
#include "SambaCalls.h"
#include "StoppableLookup.h"
#include "TextJob.h"
#include "TextMessages.h"
#include "platform/Messages.h"
#include "platform/Output.h"

namespace corvane {
namespace {

constexpr uint32_t kInfoLevel = 101;
constexpr size_t kNameBytes = 32;
constexpr size_t kCommentBytes = 128;

constexpr std::pair<uint32_t, const char*> kTypeLines[] = {
    {0x1, "  Workstation"}, {0x2, "  Server"}, {0x4, "  SQL Server"},
    {0x8, "  Domain Controller"}, {0x10, "  Domain Backup"},
};

// At most `bytes` bytes of `text`, never cutting a UTF-8 sequence.
std::string Clipped(const char* text, size_t bytes)
{
    std::string s(text);
    if (s.size() <= bytes)
        return s;
    size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
        --end;
    return s.substr(0, end);
}

// Runs inside a Samba call. A guest (empty user name and password): without
// them libnetapi would ask for a password on the terminal.
ServerInfo QueryServerInfo(const std::string& server)
{
    ServerInfo info;
    libnetapi_ctx* ctx = nullptr;
    info.status = libnetapi_init(&ctx);
    if (info.status != 0)
        return info;
    libnetapi_set_username(ctx, "");
    libnetapi_set_password(ctx, "");
    uint8_t* buffer = nullptr;
    info.status = NetServerGetInfo(server.c_str(), kInfoLevel, &buffer);
    if (info.status == 0 && buffer) {
        const auto* si = reinterpret_cast<const SERVER_INFO_101*>(buffer);
        info.hasName = si->sv101_name != nullptr;
        if (info.hasName)
            info.name = Clipped(si->sv101_name, kNameBytes);
        info.versionMajor = si->sv101_version_major;
        info.versionMinor = si->sv101_version_minor;
        info.type = si->sv101_type;
        info.hasComment = si->sv101_comment != nullptr;
        if (info.hasComment)
            info.comment = Clipped(si->sv101_comment, kCommentBytes);
    }
    if (buffer)
        NetApiBufferFree(buffer);
    libnetapi_free(ctx);
    return info;
}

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
    const JobStop stop{job.runState, nullptr, nullptr};
    auto info = std::make_shared<ServerInfo>();
    const std::string server = job.server;
    bool stopped = !RunSambaCall([info, server] { *info = QueryServerInfo(server); }, job.runState);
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
