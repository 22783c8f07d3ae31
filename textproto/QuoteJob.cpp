#include "QuoteJob.h"

#include "DebugTrace.h"
#include "StoppableLookup.h"
#include "StoppableWaits.h"
#include "TextMessages.h"
#include "platform/HostLookup.h"
#include "platform/Messages.h"
#include "platform/Output.h"

namespace corvane {
namespace {

// The worker's status texts: for a status line when the page has one, and
// for the developer's trace.
class QuoteStatus final {
public:
    explicit QuoteStatus(WindowHandle window) : m_window(window), m_trace(DebugTrace(kQuoteTrace)) {}
    void Show(const std::string& text) const
    {
        Trace(m_trace, text);
        if (m_window)
            SetWindowText(m_window, text);
    }
    // A numbered message with numbered inserts.
    void ShowFormatted(unsigned id, std::initializer_list<MessageArg> args) const
    {
        std::string text;
        if (FormatMessageText(text, Message(id), args))
            Show(text);
    }

private:
    WindowHandle m_window;
    TraceFn m_trace;
};

// Shows a piece of the quote unless a stop has been asked for.
void ShowUnlessStopped(const QuoteJob& job, const JobStop& stop, std::string_view text)
{
    if (!stop.Requested())
        AppendEscaped(job.output, text);   // as text: up to a NUL
}

bool FindServer(const QuoteJob& job, const JobStop& stop, const QuoteStatus& status, sockaddr_in& server)
{
    if (!IsDottedAddress(job.server))
        status.ShowFormatted(kMsgResolvingAddress, {job.server});
    switch (ResolveUnlessStopped(job.server, server, stop)) {
    case LookupOutcome::Found: return true;
    case LookupOutcome::Stopped: return false;
    case LookupOutcome::Failed: break;
    }
    const unsigned why = LastSocketError() == WSANO_DATA ? kMsgNoAddress : kMsgFailedToResolve;
    status.Show(FormatMessage(why, job.server.c_str()));
    return false;
}

// Reads until the server closes, a read fails, a read waits too long or a
// stop. Answered when the server closed or sent something; a read that failed
// before anything came says why in the status line.
TextJobResult ReadQuote(const QuoteJob& job, const JobStop& stop, const QuoteStatus& status, SOCKET s)
{
    char buf[kQuoteRead];
    bool received = false;
    for (;;) {
        const int n = RecvUnlessStopped(s, buf, sizeof buf, job.readWaitMs, stop);
        if (n < 0 && !received && !stop.Requested())
            status.Show(ErrorText(LastSocketError()));
        if (n <= 0)
            return n == 0 || received ? kJobAnswered : kJobFailed;
        received = true;
        ShowUnlessStopped(job, stop, {buf, size_t(n)});
    }
}

TextJobResult FetchQuote(const QuoteJob& job, const JobStop& stop, const QuoteStatus& status)
{
    sockaddr_in server{};
    if (!FindServer(job, stop, status, server))
        return kJobFailed;
    server.sin_port = htons(job.port);
    status.ShowFormatted(kMsgSendingQuery, {DottedAddress(server.sin_addr)});
    TextJobResult result = kJobFailed;
    ScopedSocket sock(SOCK_STREAM);
    if (sock.Get() == INVALID_SOCKET) {
        status.ShowFormatted(kMsgCreateSocketFailed, {IntArg(LastSocketError())});
    } else {
        AttachedSocket attached(stop.socket, sock.Get());
        if (ConnectUnlessStopped(sock.Get(), server, kNoTimeLimit, stop))
            result = ReadQuote(job, stop, status, sock.Get());
        else if (!stop.Requested())
            status.ShowFormatted(kMsgConnectFailed, {IntArg(LastSocketError())});
    }
    ShowUnlessStopped(job, stop, "\r\n");
    return result;
}

} // namespace

TextJobResult RunQuoteJob(const QuoteJob& job)
{
    NotifyJobStarted(job.page);
    const JobStop stop{job.runState, job.socket};
    const QuoteStatus status(job.status);
    TextJobResult result = FetchQuote(job, stop, status);
    // A failure keeps the status that says what went wrong.
    if (stop.Requested()) {
        result = kJobCancelled;
        status.Show(Message(kMsgCancelled));
    } else if (result == kJobAnswered) {
        status.Show(Message(kMsgCompleted));
    }
    NotifyJobEnded(job.page, job.runState, result);
    return result;
}

bool StartQuoteJob(QuoteJob job)
{
    const RunStatePtr state = job.runState;
    const WindowHandle output = job.output;
    return StartTextJob(state, output, [job = std::move(job)] { RunQuoteJob(job); });
}

} // namespace corvane
