#include "TextQuery.h"

#include <algorithm>
#include <arpa/inet.h>
#include <vector>
#include "ReceivedText.h"
#include "StoppableLookup.h"
#include "StoppableWaits.h"
#include "TextMessages.h"
#include "platform/HostLookup.h"
#include "platform/Messages.h"
#include "platform/Output.h"

namespace corvane {
namespace {

// How a step ended: on to the next, or the query is over with this result.
struct Step {
    bool ok = true;
    TextJobResult result = kJobAnswered;
};
constexpr Step kGoOn{};

Step Failed(WindowHandle output, const std::string& text)
{
    AppendOutput(output, text);
    return {false, kJobFailed};
}

Step Cancelled() { return {false, kJobCancelled}; }

// Step 1: the address. A dotted address counts only with a reverse name.
Step FindAddress(const TextQuery& q, sockaddr_in& server)
{
    if (IsDottedAddress(q.host)) {
        in_addr dotted{};
        ::inet_pton(AF_INET, q.host.c_str(), &dotted);
        std::string name;
        switch (ReverseUnlessStopped(dotted, name, q.stop)) {
        case LookupOutcome::Stopped: return Cancelled();
        case LookupOutcome::Failed: return Failed(q.output, FormatMessage(kMsgFailedResolveAddress, q.host.c_str()));
        case LookupOutcome::Found: server.sin_addr = dotted; return kGoOn;
        }
    }
    switch (ResolveUnlessStopped(q.host, server, q.stop)) {
    case LookupOutcome::Stopped: return Cancelled();
    case LookupOutcome::Failed: return Failed(q.output, q.nameFailure);
    case LookupOutcome::Found: break;
    }
    return kGoOn;
}

// Step 2: bound to any local address, connected, the request sent.
Step Connect(const TextQuery& q, SOCKET s, const sockaddr_in& server)
{
    sockaddr_in any{};
    any.sin_family = AF_INET;
    if (::bind(s, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0)
        return Failed(q.output, Message(kMsgSocketNotBound) + "\r\n");
    if (!ConnectUnlessStopped(s, server, kNoTimeLimit, q.stop))
        return q.stop.Requested() ? Cancelled() : Failed(q.output, Message(kMsgFailedConnect));
    const int sent = SendUnlessStopped(s, q.request.data(), q.request.size(), kNoTimeLimit, q.stop);
    if (sent != int(q.request.size()))
        return q.stop.Requested() ? Cancelled() : Failed(q.output, Message(kMsgFailedSend));
    return kGoOn;
}

// Step 3: the reply, shown read by read until the server closes. A query
// counts as answered when the server closed normally or sent something.
Step ShowReply(const TextQuery& q, SOCKET s)
{
    ReceivedTextShaper shaper;
    std::vector<char> buf(std::max(q.firstRead, q.laterRead));
    bool received = false;
    for (size_t size = q.firstRead;; size = q.laterRead) {
        const int n = RecvUnlessStopped(s, buf.data(), size, kNoTimeLimit, q.stop);
        if (q.stop.Requested())
            return Cancelled();
        if (n <= 0) {
            AppendOutput(q.output, shaper.Finish());
            return {false, n == 0 || received ? kJobAnswered : kJobFailed};
        }
        received = true;
        AppendOutput(q.output, shaper.Shape({buf.data(), size_t(n)}));
    }
}

Step Run(const TextQuery& q)
{
    sockaddr_in server{};
    server.sin_family = AF_INET;
    if (Step step = FindAddress(q, server); !step.ok)
        return step;
    server.sin_port = htons(q.port);
    ScopedSocket sock(SOCK_STREAM);
    if (sock.Get() == INVALID_SOCKET)
        return Failed(q.output, Message(kMsgFailedCreateSocket));
    AttachedSocket attached(q.stop.socket, sock.Get());
    if (Step step = Connect(q, sock.Get(), server); !step.ok)
        return step;
    return ShowReply(q, sock.Get());
}

} // namespace

TextJobResult RunTextQuery(const TextQuery& q)
{
    const Step end = Run(q);
    const unsigned finish = end.result == kJobCancelled ? kMsgCancelled : kMsgComplete;
    AppendOutput(q.output, "\r\n" + Message(finish) + "\r\n");
    return end.result;
}

} // namespace corvane
