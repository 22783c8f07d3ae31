#include "DnsResolver.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>
#include "DnsCodec.h"
#include "DnsPrinter.h"
#include "DnsSink.h"
#include "DnsTables.h"
#include "LookupNames.h"
#include "ZoneListing.h"
#include "platform/HostLookup.h"
#include "platform/Messages.h"
#include "platform/Output.h"
#include "platform/SocketLayer.h"

namespace corvane {

namespace {

constexpr size_t kReplyBufferSize = 4096;

bool FromServer(const sockaddr_in& from, const sockaddr_in& server)
{
    return from.sin_addr.s_addr == server.sin_addr.s_addr && from.sin_port == server.sin_port;
}

std::string ServerText(const sockaddr_in& server)
{
    return FormatPrintf("%s port %u", DottedAddress(server.sin_addr).c_str(), unsigned(ntohs(server.sin_port)));
}

// Waits for the reply to query `id` from `server`: datagrams from anywhere
// else or with another identifier are dropped and the wait goes on, in
// one-second steps with a look at the run state before each, until
// timeoutMs / 1000 seconds have passed. -1 with 10004 on time-out or stop;
// -1 at once with another error (10061 when the server's port is closed).
int ReceiveReply(SOCKET s, const sockaddr_in& server, uint16_t id, std::vector<uint8_t>& buf, int timeoutMs,
                 const RunStatePtr& runState)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(timeoutMs / 1000);
    for (;;) {
        auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        if (StopRequested(runState) || left <= 0) {
            SetLastSocketError(kTimedOut);
            return -1;
        }
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        int n = RecvFromWithTimeout(s, buf.data(), buf.size(), 0, &from, &fromLen, int(std::min<long long>(left, 1000)));
        if (n < 0 && LastSocketError() != kTimedOut)
            return -1;
        if (n >= 2 && FromServer(from, server) && (buf[0] << 8 | buf[1]) == id)
            return n;
    }
}

// An answer, as dig counts one: the server replied, and a name error is a reply.
bool IsAnswer(std::span<const uint8_t> reply)
{
    const int rcode = reply.size() >= 4 ? (reply[3] & 0x0F) : -1;
    return rcode == 0 || rcode == 3;
}

// Waits for the reply to the query just sent and prints it, or what ended the
// wait. True when the server answered.
bool AwaitAndPrint(const LookupJob& job, SOCKET s, const sockaddr_in& server, uint16_t id, PaneSink& out)
{
    std::vector<uint8_t> reply(kReplyBufferSize);
    const int n = ReceiveReply(s, server, id, reply, job.timeoutMs, job.runState);
    if (n >= 0) {
        if (StopRequested(job.runState))
            return false;
        const std::span<const uint8_t> message(reply.data(), size_t(n));
        PrintDnsReply(out, message, job.verbose);
        return IsAnswer(message);
    }
    if (LastSocketError() == WSAECONNREFUSED)
        out.Line(ErrorText(WSAECONNREFUSED) + ": no name server at " + ServerText(server));
    else if (LastSocketError() != kTimedOut)
        out.Line(FormatPrintf("%s %u", "recvfrom error", unsigned(LastSocketError())));
    else if (!StopRequested(job.runState))
        out.Line(ErrorText(kTimedOut) + ": no reply from " + ServerText(server));
    return false;
}

// One query over UDP and its reply, printed. Ends with the cancelled or
// complete line unless the query could not be set up. True when answered.
bool QueryOverUdp(const LookupJob& job, const sockaddr_in& server, std::string name, PaneSink& out)
{
    int type = job.type;
    ApplyReverseRules(name, type);
    ScopedSocket sock(SOCK_DGRAM);
    if (sock.Get() == INVALID_SOCKET) {
        out.Line("bad socket");
        return false;
    }
    if (!StopRequested(job.runState)) {
        sockaddr_in any{};
        any.sin_family = AF_INET;
        if (::bind(sock.Get(), reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
            out.Line(FormatPrintf("%s %u", "bind error", unsigned(SocketErrorFromErrno(errno))));
            return false;
        }
    }
    // Tied to the server, the socket hears of an ICMP port unreachable (the
    // server refuses at once) and takes datagrams from nowhere else.
    if (::connect(sock.Get(), reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0) {
        out.Line(FormatPrintf("%s %u", "sendto error", unsigned(SocketErrorFromErrno(errno))));
        return false;
    }
    const auto query = BuildDnsQuery(name, type);
    if (query.empty()) {
        out.Line("ERROR: internal error, res_mkquery failed");
        return false;
    }
    bool answered = false;
    if (!StopRequested(job.runState)) {
        const bool sent = ::send(sock.Get(), query.data(), query.size(), 0) == ssize_t(query.size());
        if (!sent)
            out.Line(FormatPrintf("%s %u", "sendto error", unsigned(SocketErrorFromErrno(errno))));
        else if (!StopRequested(job.runState))   // nothing to wait for when the query never left
            answered = AwaitAndPrint(job, sock.Get(), server, uint16_t(query[0] << 8 | query[1]), out);
    }
    if (StopRequested(job.runState))
        out.Line("*** cancelled ***");
    else
        out.Text("\r\n**complete**\r\n");
    return answered;
}

} // namespace

void RunLookupJob(const LookupJob& job)
{
    SendPageMessage(job.page, WM_TOOL_JOB, 0, 0);
    bool answered = false;
    {
        PaneSink out(job.output);
        std::string name = WithoutFinalDot(job.name);
        sockaddr_in server{};
        if (!ResolveHost(server, job.server)) {
            out.Line("couldn't resolve the nameserver name!");
        } else {
            server.sin_port = htons(job.port);
            if (job.type == kLookupZone) {
                ListZone(server, ZoneToList(name), out, job.verbose, job.runState, job.zoneLimits, &answered);
                out.Text("\r\n");
            } else {
                answered = QueryOverUdp(job, server, name, out);
            }
        }
    }
    NotifyLookupEnded(job.page, job.runState, answered);
}

void NotifyLookupEnded(WindowHandle page, const RunStatePtr& runState, bool answered)
{
    SendPageMessage(page, WM_TOOL_JOB, WPARAM(-1), answered ? kLookupAnswered : kLookupFailed);
    if (runState)
        runState->store(kRunIdle);
    SendPageMessage(page, WM_TOOL_STATE);
}

bool StartLookupJob(LookupJob job)
{
    if (job.runState)
        job.runState->store(kRunBusy);
    const WindowHandle output = job.output;
    const RunStatePtr runState = job.runState;
    if (StartWorker([job = std::move(job)] { RunLookupJob(job); }))
        return true;
    if (auto pane = FindOutputPane(output)) {
        pane->Clear();
        AppendOutputRaw(output, "thread creation failed");
    }
    if (runState)
        runState->store(kRunIdle);
    return false;
}

} // namespace corvane
