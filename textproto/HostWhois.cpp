#include "HostWhois.h"

#include <strings.h>
#include <sys/socket.h>
#include "StoppableLookup.h"
#include "StoppableWaits.h"
#include "TextMessages.h"
#include "ReceivedText.h"
#include "platform/Messages.h"
#include "platform/Output.h"

namespace corvane {
namespace {

constexpr std::string_view kNoMatch = "No match";
constexpr std::string_view kWhoisHelp = "<WHOIS help>";
constexpr std::string_view kInterNic = "The InterNIC Registration";

bool StartsWithIgnoringCase(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() && ::strncasecmp(text.data(), start.data(), start.size()) == 0;
}

// What one connection found.
struct Answer {
    bool noMatch = false;
    bool gotData = false;
};

// Shows one received chunk unless it says there is no match. False when the
// reading should stop.
bool TakeChunk(const HostWhoisRequest& r, std::string_view chunk, ReceivedTextShaper& shaper, Answer& answer)
{
    // The trace goes to a terminal: server text is made safe as for the pane.
    if (r.trace)
        Trace(r.trace, EscapeProtocolText(chunk, nullptr, Tabs::Kept));
    if (StartsWithIgnoringCase(chunk, kNoMatch) || StartsWithIgnoringCase(chunk, kWhoisHelp)) {
        answer.noMatch = true;
        Trace(r.trace, "breaking on no match\r\n");
        return false;
    }
    const size_t tir = chunk.find(kInterNic);
    AppendOutput(r.output, shaper.Shape(chunk.substr(0, tir)));
    if (tir != std::string_view::npos) {
        Trace(r.trace, "breaking on TIR\r\n");
        return false;
    }
    answer.gotData = true;
    return true;
}

// One connection: send the query, read chunks until the end, a failure, a
// stop or a reason to stop reading. False when the connection itself failed
// (reported); a stop is no failure.
bool AskOnce(const HostWhoisRequest& r, const sockaddr_in& server, const std::string& query, Answer& answer,
             std::string& lastChunk)
{
    const JobStop stop{r.runState, nullptr};
    ScopedSocket sock(SOCK_STREAM);
    if (sock.Get() == INVALID_SOCKET) {
        AppendOutput(r.output, Message(kMsgFailedCreateSocket));
        return false;
    }
    if (!ConnectUnlessStopped(sock.Get(), server, kNoTimeLimit, stop)) {
        if (stop.Requested())
            return true;
        AppendOutput(r.output, Message(kMsgFailedConnect));
        return false;
    }
    Trace(r.trace, query);
    if (SendUnlessStopped(sock.Get(), query.data(), query.size(), kNoTimeLimit, stop) != int(query.size())) {
        if (stop.Requested())
            return true;
        AppendOutput(r.output, Message(kMsgFailedSend));
        return false;
    }
    ReceivedTextShaper shaper;
    char buf[kHostWhoisChunk];
    for (;;) {
        const int n = RecvUnlessStopped(sock.Get(), buf, sizeof buf, kNoTimeLimit, stop);
        if (n <= 0 || stop.Requested())
            break;
        const std::string_view chunk(buf, size_t(n));
        lastChunk.assign(chunk.substr(0, chunk.find('\0')));
        if (!TakeChunk(r, lastChunk, shaper, answer))
            break;
    }
    AppendOutput(r.output, shaper.Finish());
    Trace(r.trace, "closing socket\r\n");
    return true;
}

} // namespace

std::string NextHostWhoisQuery(const std::string& query, bool& nameMode, bool gotData, in_addr address,
                               const TraceFn& trace)
{
    if (nameMode) {
        const size_t dot = query.find('.');
        if (dot != std::string::npos) {
            Trace(trace, "clipping one name\r\n");
            return query.substr(dot + 1);
        }
        if (gotData)
            return {};
        Trace(trace, "going to net\r\n");
        nameMode = false;
        return FormatPrintf("NET %s\r\n", DottedAddress(address).c_str());
    }
    const size_t dot = query.rfind('.');
    if (dot == std::string::npos)
        return {};
    Trace(trace, "clipping one address\r\n");
    return query.substr(0, dot) + "\r\n";
}

bool HostWhoisLookup(const HostWhoisRequest& r, std::string* lastChunk)
{
    const JobStop stop{r.runState, nullptr};
    if (stop.Requested())
        return false;
    sockaddr_in server{};
    switch (ResolveUnlessStopped(r.server, server, stop)) {
    case LookupOutcome::Stopped: return false;
    case LookupOutcome::Failed:
        AppendOutput(r.output, FormatMessage(kMsgFailedResolveName, r.server.c_str()));
        return false;
    case LookupOutcome::Found: break;
    }
    server.sin_port = htons(r.port);
    bool nameMode = !r.officialName.empty();
    std::string query = (nameMode ? r.officialName : r.host) + "\r\n";
    std::string last;
    while (!stop.Requested() && !query.empty()) {
        Answer answer;
        if (!AskOnce(r, server, query, answer, last))
            return false;
        if (!answer.noMatch || stop.Requested())
            break;
        query = NextHostWhoisQuery(query, nameMode, answer.gotData, r.address, r.trace);
    }
    if (lastChunk)
        *lastChunk = last;
    return true;
}

} // namespace corvane
