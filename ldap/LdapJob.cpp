#include "LdapJob.h"

#include "LDAPConnection.h"
#include "StoppableLookup.h"
#include "StoppableWaits.h"
#include "platform/HostLookup.h"
#include "platform/Messages.h"

namespace corvane {
namespace {

constexpr unsigned kMsgFailedToResolve = 231;     // "failed to resolve %s"
constexpr unsigned kMsgNoAddress = 234;           // "valid name, no address for %s"
constexpr unsigned kMsgResolving = 497;           // "Resolving address for %1!s!"
constexpr unsigned kMsgSendingQuery = 499;        // "Sending query to %1!s!"
constexpr unsigned kMsgSearchFailed = 502;        // "Search failed (%1!u!)"
constexpr unsigned kMsgBindFailed = 503;          // "Bind failed (%1!u!)"
constexpr unsigned kMsgConnectFailed = 504;       // "Connect failed (%1!u!)"
constexpr unsigned kMsgCreateSocketFailed = 505;  // "Create socket failed (%1!u!)"
constexpr unsigned kMsgCancelled = 276;           // "**cancelled**"
constexpr unsigned kMsgCompleted = 478;           // "completed"

// The job's status line, and whether a failure has been shown in it. A
// step that fails because of a stop shows nothing: the run ends cancelled.
class JobStatus final {
public:
    JobStatus(const LdapJob& job, const JobStop& stop) : m_job(job), m_stop(stop) {}
    void Show(const std::string& text) const { SetWindowText(m_job.status, text); }
    void Show(unsigned id, std::initializer_list<MessageArg> args) const
    {
        std::string text;
        if (FormatMessageText(text, Message(id), args))
            Show(text);
    }
    void Failed(unsigned id, std::initializer_list<MessageArg> args)
    {
        if (m_stop.Requested())
            return;
        Show(id, args);
        m_failed = true;
    }
    void FailedWithText(const std::string& text)
    {
        if (m_stop.Requested())
            return;
        Show(text);
        m_failed = true;
    }
    void MarkFailed() { m_failed = m_failed || !m_stop.Requested(); }
    bool HasFailed() const { return m_failed; }

private:
    const LdapJob& m_job;
    const JobStop& m_stop;
    bool m_failed = false;
};

bool FindServer(const LdapJob& job, const JobStop& stop, JobStatus& status, sockaddr_in& server)
{
    if (!IsDottedAddress(job.server))
        status.Show(kMsgResolving, {job.server});
    switch (ResolveUnlessStopped(job.server, server, stop)) {
    case LookupOutcome::Found: return true;
    case LookupOutcome::Stopped: return false;
    case LookupOutcome::Failed: break;
    }
    const unsigned why = LastSocketError() == WSANO_DATA ? kMsgNoAddress : kMsgFailedToResolve;
    status.FailedWithText(FormatMessage(why, job.server.c_str()));
    return false;
}

// Bind, search and unbind on a connected socket; the socket is closed by the caller.
bool Converse(const LdapJob& job, LDAPConnection& connection, JobStatus& status)
{
    if (!connection.Bind("", "", 0)) {
        status.Failed(kMsgBindFailed, {IntArg(LastSocketError())});
        return false;
    }
    const bool found = connection.Search(job.value, job.attribute, job.operatorText, job.searchRoot);
    if (!found) {
        if (job.resultShown && job.resultShown->load())
            status.MarkFailed();
        else
            status.Failed(kMsgSearchFailed, {IntArg(LastSocketError())});
    }
    connection.Unbind();
    return found;
}

bool Search(const LdapJob& job, const JobStop& stop, JobStatus& status, LDAPConnection& connection)
{
    sockaddr_in server{};
    if (!FindServer(job, stop, status, server))
        return false;
    server.sin_port = htons(job.port);
    status.Show(kMsgSendingQuery, {DottedAddress(server.sin_addr)});
    ScopedSocket sock(SOCK_STREAM);
    if (sock.Get() == INVALID_SOCKET) {
        status.Failed(kMsgCreateSocketFailed, {IntArg(LastSocketError())});
        return false;
    }
    AttachedSocket attached(stop.socket, sock.Get());
    if (!ConnectUnlessStopped(sock.Get(), server, kNoTimeLimit, stop)) {
        status.Failed(kMsgConnectFailed, {IntArg(LastSocketError())});
        return false;
    }
    connection.SetSocket(sock.Get());
    return Converse(job, connection, status);
}

} // namespace

TextJobResult RunLdapJob(const LdapJob& job)
{
    NotifyJobStarted(job.page);
    SendPageMessage(job.page, WM_TOOL_STATE);
    const JobStop stop{job.runState, job.socket, nullptr};
    JobStatus status(job, stop);
    bool found = false;
    {
        LDAPConnection connection(job.page);
        connection.SetCancelFlag(job.runState);
        connection.SetStopHook(job.socket);
        connection.SetWaitMs(job.waitMs);
        if (job.connection)
            job.connection->store(&connection);
        found = Search(job, stop, status, connection);
        if (job.connection)
            job.connection->store(nullptr);
    }
    TextJobResult result = kJobFailed;
    if (!status.HasFailed()) {
        const bool cancelled = stop.Requested();
        status.Show(Message(cancelled ? kMsgCancelled : kMsgCompleted));
        result = cancelled ? kJobCancelled : found ? kJobAnswered : kJobFailed;
    }
    NotifyJobEnded(job.page, job.runState, result);
    return result;
}

bool StartLdapJob(LdapJob job)
{
    const RunStatePtr state = job.runState;
    return StartTextJob(state, 0, [job = std::move(job)] { RunLdapJob(job); });
}

} // namespace corvane
