#include "NetWalk.h"

#include <libsmbclient.h>
#include <memory>
#include <vector>
#include "SambaCalls.h"
#include "SambaClient.h"
#include "SmbSession.h"
#include "StoppableLookup.h"
#include "TextJob.h"
#include "NetworkItems.h"
#include "platform/Messages.h"
#include "platform/Output.h"
#include "platform/SocketLayer.h"

namespace corvane {
namespace {

enum class Level { Root, Provider, Workgroup, Server, Share };

// One node of the tree, as the walk sees it.
struct NetResource {
    Level level = Level::Root;
    std::string name;         // workgroup, server or share name as the network gave it
    std::string server;       // shares: their server
    bool Container() const { return level != Level::Share; }
};

struct Enumeration {
    bool opened = false;
    int readError = 0;
    int closeError = 0;
    std::vector<NetResource> entries;
};

// The walk's two libsmbclient contexts, made on first use inside a call.
struct WalkSessions {
    std::unique_ptr<SmbSession> browse;   // SMB1: workgroups and servers
    std::unique_ptr<SmbSession> shares;   // any protocol: a server's shares
};

bool ListedShare(const SmbEntry& e)
{
    // Like the Windows neighbourhood: disks and printers, no hidden ("$") shares.
    const bool kind = e.type == SMBC_FILE_SHARE || e.type == SMBC_PRINTER_SHARE;
    return kind && !e.name.empty() && e.name.back() != '$';
}

void AddChildren(const NetResource& parent, const SmbListing& listing, Enumeration& out)
{
    for (const SmbEntry& e : listing.entries) {
        if (parent.level == Level::Provider && e.type == SMBC_WORKGROUP)
            out.entries.push_back({Level::Workgroup, e.name, {}});
        else if (parent.level == Level::Workgroup && e.type == SMBC_SERVER)
            out.entries.push_back({Level::Server, e.name, {}});
        else if (parent.level == Level::Server && ListedShare(e))
            out.entries.push_back({Level::Share, e.name, parent.name});
    }
}

class Walk final {
public:
    explicit Walk(const NetWalkJob& job) : m_job(job), m_stop{job.runState, nullptr, nullptr} {}
    ~Walk() { ReleaseInBackground(std::move(m_sessions)); }

    void Container(const NetResource& container)
    {
        Enumeration children;
        if (!Enumerate(container, children) || !children.opened)
            return;
        for (const NetResource& child : children.entries) {
            if (Stopped())
                break;
            Entry(child);
            if (Stopped())
                break;
        }
        if (children.readError)
            AppendOutput(m_job.output, FormatPrintf("WNetEnumResource failed with %u.\r\n", unsigned(children.readError)));
        if (children.closeError)
            AppendOutput(m_job.output, FormatPrintf("WNetCloseEnum failed with %u.\r\n", unsigned(children.closeError)));
    }

private:
    bool Stopped() const { return m_stop.Requested(); }

    void Entry(const NetResource& r)
    {
        switch (r.level) {
        case Level::Provider:
            if (m_job.mask & kListNetworks)
                Line(kSmbProviderName);
            break;
        case Level::Workgroup:
            if (m_job.mask & kListDomains)
                Line(EscapeProtocolText(r.name));
            break;
        case Level::Server:
            if (m_job.mask & kListServers)
                ServerLine(r.name);
            break;
        case Level::Share:
            if (m_job.mask & kListShares)
                Line("\\\\" + EscapeProtocolText(r.server) + "\\" + EscapeProtocolText(r.name));
            break;
        case Level::Root:
            break;
        }
        if (r.Container() && !Stopped())
            Container(r);
    }

    void ServerLine(const std::string& name)
    {
        std::string line = "\\\\" + EscapeProtocolText(name);
        sockaddr_in addr{};
        switch (ResolveUnlessStopped(name, addr, m_stop)) {
        case LookupOutcome::Stopped: return;
        case LookupOutcome::Found: line += " = " + DottedAddress(addr.sin_addr); break;
        case LookupOutcome::Failed: break;
        }
        Line(line);
    }

    void Line(const std::string& text) { AppendOutput(m_job.output, text + "\r\n"); }

    // The children of a container; false when a stop came first.
    bool Enumerate(const NetResource& container, Enumeration& out)
    {
        if (container.level == Level::Root) {
            out.opened = true;
            out.entries.push_back({Level::Provider, kSmbProviderName, {}});
            return true;
        }
        const bool browsing = container.level != Level::Server;
        const std::string url = container.level == Level::Provider ? "smb://" : "smb://" + SmbUrlPart(container.name) + "/";
        auto listing = std::make_shared<SmbListing>();
        auto sessions = m_sessions;
        const bool done = RunSambaCall([sessions, listing, url, browsing] {
            auto& session = browsing ? sessions->browse : sessions->shares;
            if (!session)
                session = std::make_unique<SmbSession>(browsing ? SmbProtocols::Nt1Only : SmbProtocols::Any);
            *listing = session->List(url);
        }, m_job.runState);
        if (!done || Stopped())
            return false;
        out.opened = listing->opened;
        out.readError = listing->readError;
        out.closeError = listing->closeError;
        AddChildren(container, *listing, out);
        return true;
    }

    const NetWalkJob& m_job;
    JobStop m_stop;
    std::shared_ptr<WalkSessions> m_sessions = std::make_shared<WalkSessions>();
};

} // namespace

void RunNetWalk(const NetWalkJob& job)
{
    NotifyJobStarted(job.page);
    SambaClient* client = nullptr;
    if (const SambaLoad load = LoadSamba(&client); load != SambaLoad::Loaded) {
        AppendOutput(job.output, std::string(SambaLoadFailure(load)) + "\r\n");
        NotifyJobEnded(job.page, job.runState, kJobFailed);
        return;
    }
    {
        Walk walk(job);
        walk.Container({Level::Root, {}, {}});
    }
    NotifyJobEnded(job.page, job.runState, StopRequested(job.runState) ? kJobCancelled : kJobAnswered);
}

bool StartNetWalk(NetWalkJob job)
{
    const RunStatePtr state = job.runState;
    const WindowHandle output = job.output;
    return StartTextJob(state, output, [job = std::move(job)] { RunNetWalk(job); });
}

} // namespace corvane
