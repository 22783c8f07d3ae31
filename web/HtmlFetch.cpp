#include "HtmlFetch.h"

#include <memory>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include "HttpUrl.h"
#include "StoppableLookup.h"
#include "StoppableWaits.h"
#include "TlsChannel.h"
#include "WebMessages.h"
#include "platform/Messages.h"
#include "platform/Output.h"

namespace corvane {
namespace {

// The connection a fetch reads from: the socket itself, or TLS over it.
class PageStream final {
public:
    PageStream(SOCKET s, std::unique_ptr<TlsChannel> tls) : m_sock(s), m_tls(std::move(tls)) {}
    bool Send(const std::string& bytes, int ms, const JobStop& stop) const
    {
        if (m_tls)
            return m_tls->Send(bytes.data(), bytes.size(), ms, stop);
        return SendUnlessStopped(m_sock, bytes.data(), bytes.size(), ms, stop) == int(bytes.size());
    }
    int Recv(char* buf, size_t size, int ms, const JobStop& stop) const
    {
        return m_tls ? m_tls->Recv(buf, size, ms, stop) : RecvUnlessStopped(m_sock, buf, size, ms, stop);
    }

private:
    SOCKET m_sock;
    std::unique_ptr<TlsChannel> m_tls;
};

// Urgent data inline, no Nagle delay.
void PrepareSocket(SOCKET s)
{
    const int on = 1;
    ::setsockopt(s, SOL_SOCKET, SO_OOBINLINE, &on, sizeof on);
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Blocking again, no more sending, and a reset instead of a lingering close.
void CloseAbortively(SOCKET s)
{
    SetNonBlocking(s, false);
    ::shutdown(s, SHUT_WR);
    const linger abortive{1, 0};
    ::setsockopt(s, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
}

// Why a step failed, with the socket's error number.
std::string Failure(unsigned id)
{
    std::string text;
    FormatMessageText(text, Message(id), {IntArg(LastSocketError())});
    return text;
}

// TLS for https addresses; the line about an untrusted certificate goes
// before the data. Null (after saying why, unless stopped) when it failed.
std::unique_ptr<TlsChannel> SecureChannel(const HtmlJob& job, SOCKET s, const std::string& host,
                                          const JobStop& stop, std::string& why)
{
    auto tls = std::make_unique<TlsChannel>();
    if (!tls->Handshake(s, host, job.connectWaitMs, stop)) {
        why = FormatMessage(kMsgTlsFailed, tls->Failure().c_str());
        if (!stop.Requested())
            AppendOutputRaw(job.output, EscapeProtocolText(why));
        return nullptr;
    }
    if (!tls->VerifyProblem().empty())
        AppendOutputRaw(job.output,
                        EscapeProtocolText(FormatMessage(kMsgNotVerified, tls->VerifyProblem().c_str())));
    return tls;
}

// Reads and shows until the server closes, a read fails or waits too long,
// or a stop. True when anything came.
bool ReadPage(const HtmlJob& job, const PageStream& stream, const JobStop& stop)
{
    char buf[kHtmlRead];
    std::string carry;
    bool received = false;
    while (!stop.Requested()) {
        const int n = stream.Recv(buf, sizeof buf, job.readWaitMs, stop);
        if (n == 0)
            SetLastSocketError(0);   // a close is no error: not what an earlier wait left
        if (n <= 0)
            break;
        received = true;
        AppendOutputRaw(job.output, RenderChunk({buf, size_t(n)}, job.display, &carry));
    }
    if (!carry.empty())
        AppendOutputRaw(job.output, EscapeProtocolText(carry, nullptr, Tabs::Kept));
    return received;
}

// Connects, asks and shows the reply. Empty when anything came; otherwise why not.
std::string FetchPage(const HtmlJob& job, const JobStop& stop, const sockaddr_in& server, const std::string& host,
                      const std::string& request)
{
    ScopedSocket sock(SOCK_STREAM);
    if (sock.Get() == INVALID_SOCKET)
        return Failure(kMsgSocketFailed);
    PrepareSocket(sock.Get());
    std::string why;
    {
        AttachedSocket attached(stop.socket, sock.Get());
        if (!ConnectUnlessStopped(sock.Get(), server, job.connectWaitMs, stop) || !SetNonBlocking(sock.Get(), true)) {
            why = Failure(kMsgConnectFailed);
        } else {
            std::unique_ptr<TlsChannel> tls;
            if (job.https)
                tls = SecureChannel(job, sock.Get(), host, stop, why);
            if (!job.https || tls) {
                const PageStream stream(sock.Get(), std::move(tls));
                if (!stream.Send(request, job.readWaitMs, stop))
                    why = Failure(kMsgSendFailed);
                else if (!ReadPage(job, stream, stop))
                    why = Failure(kMsgNothingReceived);
            }
        }
    }
    CloseAbortively(sock.Get());
    return why;
}

TextJobResult Fetch(const HtmlJob& job, const JobStop& stop)
{
    const HostPort target = SplitHostPort(job.hostText);
    if (stop.Requested())
        return kJobCancelled;
    sockaddr_in server{};
    switch (ResolveUnlessStopped(target.host, server, stop)) {
    case LookupOutcome::Found: break;
    case LookupOutcome::Stopped: return kJobCancelled;
    case LookupOutcome::Failed:
        AppendOutput(job.output, Message(kMsgNameNotResolved));
        SetWindowText(job.status, WithoutLineEnd(Message(kMsgNameNotResolved)));
        return kJobFailed;
    }
    server.sin_port = htons(target.port);
    const std::string request = HttpRequest(job.path, HostHeaderValue(target, job.https));
    const std::string why = FetchPage(job, stop, server, target.host, request);
    if (why.empty())
        return kJobAnswered;
    if (!stop.Requested())
        SetWindowText(job.status, WithoutLineEnd(why));
    return kJobFailed;
}

} // namespace

TextJobResult RunHtmlJob(const HtmlJob& job)
{
    NotifyJobStarted(job.page);
    const JobStop stop{job.runState, job.socket};
    TextJobResult result = Fetch(job, stop);
    if (result != kJobAnswered && stop.Requested())
        result = kJobCancelled;
    AppendOutput(job.output, "\r\n");
    NotifyJobEnded(job.page, job.runState, result);
    return result;
}

bool StartHtmlJob(HtmlJob job)
{
    const RunStatePtr state = job.runState;
    const WindowHandle output = job.output;
    return StartTextJob(state, output, [job = std::move(job)] { RunHtmlJob(job); });
}

} // namespace corvane
