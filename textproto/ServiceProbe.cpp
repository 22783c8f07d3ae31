#include "ServiceProbe.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include "ProbeNotation.h"
#include "StoppableWaits.h"
#include "TimeProtocol.h"
#include "platform/Messages.h"

namespace corvane {
namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kReadSize = 1020;
constexpr int kSendWaitExtraMs = 100;
constexpr auto kSettleAfterSuccess = std::chrono::milliseconds(100);

// One call of the probe: the record, the script and the open socket.
class ProbeRun final {
public:
    ProbeRun(ProbeJob& job, const ProbeScript& script, std::string* replyLine)
        : m_job(job), m_script(script), m_replyLine(replyLine), m_stop{nullptr, nullptr, job.stop}
    {
    }

    int Run();

private:
    void TraceLine(const std::string& line) const { Trace(m_job.trace, line); }
    bool Prepare(SOCKET s);
    bool Connect(SOCKET s);
    void Greeting(SOCKET s);
    void Command(SOCKET s);
    void Disconnect(SOCKET s);
    bool Receive(SOCKET s, int waitMs, std::string& reply);
    void CheckReply(const std::string& reply, const std::string& pattern);
    bool SendDecoded(SOCKET s, const std::string& escaped);
    static void CloseAbortively(SOCKET s);

    ProbeJob& m_job;
    const ProbeScript& m_script;
    std::string* m_replyLine;
    JobStop m_stop;
};

int ProbeRun::Run()
{
    TraceLine(FormatPrintf(">>> COHS CHECK %u on %s\r\n", unsigned(m_script.port),
                           DottedAddress(m_job.server.sin_addr).c_str()));
    m_job.server.sin_family = AF_INET;
    m_job.server.sin_port = htons(m_script.port);
    const SOCKET s = OpenSocket(SOCK_STREAM);
    if (s == INVALID_SOCKET) {
        TraceLine(FormatPrintf("<<< COHS EXIT=%d\r\n", int(m_job.error)));
        return -1;
    }
    if (!Prepare(s)) {
        if (!m_stop.Requested())
            TraceLine("<<< COHS ASYNC EXIT=-1\r\n");
        CloseSocket(s);
        m_job.error = kProbeNoNonBlocking;
        return -1;
    }
    int result = -1;
    if (Connect(s)) {
        Greeting(s);
        Command(s);
        Disconnect(s);
        if (m_job.error == kProbeOk) {
            std::this_thread::sleep_for(kSettleAfterSuccess);
            result = 0;
        }
    }
    CloseAbortively(s);
    TraceLine(FormatPrintf("<<< COHS EXIT=%d\r\n", int(m_job.error)));
    return result;
}

// Urgent data inline, no Nagle delay, non-blocking. False when the socket
// cannot be made non-blocking.
bool ProbeRun::Prepare(SOCKET s)
{
    const int on = 1;
    ::setsockopt(s, SOL_SOCKET, SO_OOBINLINE, &on, sizeof on);
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return SetNonBlocking(s, true);
}

bool ProbeRun::Connect(SOCKET s)
{
    m_job.connectMs = 0;
    const auto start = Clock::now();
    const auto& to = m_job.server;
    if (::connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        if (errno != EINPROGRESS && errno != EINTR) {
            TraceLine(FormatPrintf("connect1 failed (%u)\r\n", unsigned(SocketErrorFromErrno(errno))));
            m_job.error = kProbeConnectFailed;
            return false;
        }
        const int waitMs = std::max(m_script.timeoutMs, kProbeMinConnectWaitMs);
        if (!WaitConnectedUnlessStopped(s, waitMs, m_stop)) {
            TraceLine(FormatPrintf("connect2 failed (%u)\r\n", unsigned(LastSocketError())));
            m_job.error = kProbeConnectFailed;
            return false;
        }
    }
    TraceLine("connected\r\n");
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    m_job.connectMs = static_cast<uint32_t>(elapsed.count());
    return true;
}

void ProbeRun::Greeting(SOCKET s)
{
    if (m_script.greeting.empty()) {
        m_job.error = kProbeOk;
        return;
    }
    std::string reply;
    if (!Receive(s, std::max(m_script.timeoutMs, kProbeMinGreetingWaitMs), reply)) {
        m_job.error = LastSocketError();
        TraceLine(FormatPrintf("failed to receive on connect (%u)\r\n", unsigned(m_job.error)));
        return;
    }
    if (m_script.port == kTimePort && reply.size() > 3) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(reply.data());
        if (DecodeTimeReply({bytes, reply.size()}, m_job.timeValue))
            reply = FormatLocalTime(m_job.timeValue);
    }
    CheckReply(reply, m_script.greeting);
}

void ProbeRun::Command(SOCKET s)
{
    if (m_script.command.empty())
        return;
    if (!SendDecoded(s, m_script.command) && m_job.error == kProbeOk) {
        m_job.error = LastSocketError();
        TraceLine(FormatPrintf("failed to send on connect (%u)\r\n", unsigned(m_job.error)));
        return;
    }
    // Without a reply to expect, a sent command leaves the result as the
    // greeting made it: a greeting that did not match stays a failure.
    if (m_script.reply.empty())
        return;
    std::string reply;
    if (!Receive(s, m_script.timeoutMs + kSendWaitExtraMs, reply)) {
        m_job.error = LastSocketError();
        TraceLine(FormatPrintf("failed to receive after command (%u)\r\n", unsigned(m_job.error)));
        return;
    }
    CheckReply(reply, m_script.reply);
}

void ProbeRun::Disconnect(SOCKET s)
{
    if (m_script.disconnect.empty())
        return;
    if (!SendDecoded(s, m_script.disconnect) && m_job.error == kProbeOk) {
        m_job.error = LastSocketError();
        TraceLine(FormatPrintf("failed to send disconnect (%u)\r\n", unsigned(m_job.error)));
    }
}

// One read of up to 1020 bytes, as text (cut at its first NUL). A closed
// connection gives an empty reply; false (error set) on failure or time-out.
bool ProbeRun::Receive(SOCKET s, int waitMs, std::string& reply)
{
    char buf[kReadSize];
    const int n = RecvUnlessStopped(s, buf, sizeof buf, waitMs, m_stop);
    if (n < 0)
        return false;
    reply.assign(buf, size_t(n));
    return true;
}

void ProbeRun::CheckReply(const std::string& received, const std::string& pattern)
{
    const std::string_view reply(received.c_str());   // text: up to the first NUL
    TraceLine(FilterForTrace(reply));
    if (m_replyLine) {
        std::string_view line = reply.substr(0, kProbeReplyLineMax);
        line = line.substr(0, line.find_first_of("\r\n"));
        m_replyLine->assign(line);
    }
    m_job.error = MatchProbeReply(reply, pattern) ? kProbeOk : kProbeReplyMismatch;
}

// Decodes the escapes, traces and sends the bytes. False when nothing could be sent.
bool ProbeRun::SendDecoded(SOCKET s, const std::string& escaped)
{
    const std::string bytes = DecodeProbeEscapes(escaped);
    TraceLine(FilterForTrace(bytes));
    return SendUnlessStopped(s, bytes.data(), bytes.size(), m_script.timeoutMs + kSendWaitExtraMs, m_stop) >= 0;
}

// Blocking again, no more sending, and a reset instead of a lingering close.
void ProbeRun::CloseAbortively(SOCKET s)
{
    SetNonBlocking(s, false);
    ::shutdown(s, SHUT_WR);
    const linger abortive{1, 0};
    ::setsockopt(s, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    CloseSocket(s);
}

} // namespace

int ProbeService(ProbeJob& job, const ProbeScript& script, std::string* replyLine)
{
    return ProbeRun(job, script, replyLine).Run();
}

} // namespace corvane
