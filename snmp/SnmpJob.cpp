#include "SnmpJob.h"

#include <chrono>
#include <functional>
#include <strings.h>
#include <sys/socket.h>
#include "SnmpExchange.h"
#include "SnmpRequest.h"
#include "StoppableLookup.h"
#include "platform/Messages.h"
#include "platform/Output.h"

namespace corvane {
namespace {

constexpr unsigned kMsgInvalidAddress = 230;    // "invalid address for %s"
constexpr unsigned kMsgFailedResolve = 231;     // "failed to resolve %s"
constexpr unsigned kMsgNoAddress = 234;         // "valid name, no address for %s"
constexpr unsigned kMsgCancelled = 276;         // "**cancelled**"
constexpr unsigned kMsgUnknownObject = 445;     // " - Unknown object"
constexpr unsigned kMsgReturnCode = 446;        // "return code=%1!u! (%2!s!)"

// Network text through the one escaping function; the walk's tabs stay.
void Show(const SnmpJob& job, std::string_view text)
{
    AppendOutputRaw(job.output, EscapeProtocolText(text, nullptr, Tabs::Kept));
}

void SetWhat(const SnmpJob& job, const std::string& what)
{
    SendPageMessage(job.page, WM_SNMP_WHAT, 0, reinterpret_cast<LPARAM>(&what));
}

void EndJob(const SnmpJob& job, TextJobResult result) { NotifyJobEnded(job.page, job.runState, result); }

bool IsSysInfo(const std::string& text) { return strcasecmp(text.c_str(), std::string(kSnmpSysInfo).c_str()) == 0; }

bool ResolveAgent(const SnmpJob& job, const JobStop& stop, sockaddr_in& agent)
{
    agent = {};
    agent.sin_family = AF_INET;
    switch (ResolveUnlessStopped(job.host, agent, stop)) {
    case LookupOutcome::Stopped:
        return false;
    case LookupOutcome::Failed:
        AppendOutput(job.output, FormatMessage(LastSocketError() == WSANO_DATA ? kMsgNoAddress : kMsgFailedResolve,
                                               job.host.c_str()) + "\r\n");
        return false;
    case LookupOutcome::Found:
        break;
    }
    if (agent.sin_addr.s_addr == htonl(INADDR_ANY) || agent.sin_addr.s_addr == htonl(INADDR_NONE)) {
        AppendOutput(job.output, FormatMessage(kMsgInvalidAddress, job.host.c_str()) + "\r\n");
        return false;
    }
    agent.sin_port = htons(job.port);
    return true;
}

// What one run needs besides the job: the socket, the agent and the names.
struct Exchange {
    const SnmpJob& job;
    SOCKET s;
    sockaddr_in agent;
    JobStop stop;
    const SnmpNames& names;

    // 0 with the rendered reply, or a socket error.
    int Run(const SnmpDatagram& request, uint8_t id, std::string& text, std::string* identifier) const
    {
        std::vector<uint8_t> reply;
        const int error = SnmpExchange(s, agent, request, id, reply, job.timeoutMs, stop);
        if (error == 0)
            text = RenderSnmp(reply, false, names, identifier);
        return error;
    }
};

std::string EndedLine(std::string text)
{
    if (text.empty() || text.back() != '\n')
        text += "\r\n";
    return text;
}

// The walk: GetNext from What on, while the names returned begin with What
// (as text). A column of a table goes on one line, its values after tabs.
int Walk(const Exchange& x, const std::string& what, bool& unknown)
{
    std::string current;
    std::string previousPrefix;
    // What follows the walk, at most every 100 ms and once at its end: a
    // window-thread round trip per value would slow a long walk for nothing.
    std::string lastShown;   // the name of the last line shown
    std::string shownWhat;
    auto whatShownAt = std::chrono::steady_clock::now();
    const auto showWhat = [&](bool force) {
        const auto now = std::chrono::steady_clock::now();
        if (shownWhat == lastShown || (!force && now - whatShownAt < std::chrono::milliseconds(100)))
            return;
        SetWhat(x.job, lastShown);
        shownWhat = lastShown;
        whatShownAt = now;
    };
    struct AtEnd {
        std::function<void()> f;
        ~AtEnd() { f(); }
    } atEnd{[&] {
        if (!lastShown.empty())
            showWhat(true);
    }};
    while (!StopRequested(x.job.runState) && current != what) {
        if (current.empty())
            current = what;
        SnmpDatagram request;
        const uint8_t id = SnmpRequestId();
        if (BuildSnmpRequest(request, current, x.job.community, true, id) < 0) {
            unknown = true;
            return 0;
        }
        std::string text;
        std::string returned;
        if (const int error = x.Run(request, id, text, &returned); error != 0)
            return error;
        if (returned.empty() || returned == current)
            return 0;
        current = returned;
        if (current.rfind(what, 0) != 0)
            return 0;
        std::string shown;
        if (previousPrefix.empty() || current.rfind(previousPrefix, 0) != 0) {
            shown = (previousPrefix.empty() ? "" : "\r\n") + text;
        } else {
            const size_t equals = text.find('=');
            shown = "\t" + (equals == std::string::npos ? text : text.substr(equals + 1));
        }
        if (const size_t equals = shown.find('='); equals != std::string::npos)
            shown[equals] = '\t';
        Show(x.job, shown);
        lastShown = current;
        showWhat(false);
        previousPrefix = current.substr(0, current.rfind('.') == std::string::npos ? 0 : current.rfind('.'));
    }
    return 0;
}

void ReportEnd(const SnmpJob& job, int error)
{
    if (error != 0) {
        std::string line;
        if (!HasMessage(unsigned(error)) ||
            !FormatMessageText(line, Message(kMsgReturnCode), {IntArg(error), ErrorText(error)}))
            line = "return code=" + std::to_string(error);
        AppendOutput(job.output, line + "\r\n");
    }
    if (StopRequested(job.runState))
        AppendOutput(job.output, Message(kMsgCancelled) + "\r\n");
}

void RunSnmpJob(const SnmpJob& job)
{
    NotifyJobStarted(job.page);
    SendPageMessage(job.page, WM_TOOL_STATE);
    const JobStop stop{job.runState, job.socket, nullptr};

    const bool sysInfo = IsSysInfo(job.objectId);
    const std::string asked = sysInfo ? std::string(kSnmpSysInfo) : job.objectId;
    const bool getNext = !sysInfo && job.getNext;
    SnmpDatagram request;
    const uint8_t id = SnmpRequestId();
    if (BuildSnmpRequest(request, asked, job.community, getNext, id) < 0) {
        AppendOutput(job.output, job.what + Message(kMsgUnknownObject) + "\r\n");
        return EndJob(job, kJobFailed);
    }
    sockaddr_in agent{};
    if (!ResolveAgent(job, stop, agent)) {
        ReportEnd(job, 0);
        return EndJob(job, StopRequested(job.runState) ? kJobCancelled : kJobFailed);
    }

    ScopedSocket socket(SOCK_DGRAM);
    const AttachedSocket attached(job.socket, socket.Get());
    static const SnmpNameTable noNames;
    const SnmpNames& names = job.names ? *job.names : noNames;
    int error = 0;
    bool unknown = false;
    bool answered = false;
    sockaddr_in any{};
    any.sin_family = AF_INET;
    if (socket.Get() == INVALID_SOCKET) {
        error = LastSocketError();
    } else if (::bind(socket.Get(), reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
        error = SocketErrorFromErrno(errno);
    } else {
        const Exchange x{job, socket.Get(), agent, stop, names};
        std::string text;
        std::string returned;
        if (job.walk) {
            error = Walk(x, asked, unknown);
            answered = error == 0 && !unknown;
        } else if ((error = x.Run(request, id, text, getNext ? &returned : nullptr)) == 0) {
            Show(job, EndedLine(text));
            if (!returned.empty())
                SetWhat(job, returned);
            answered = true;
        }
    }
    if (unknown)
        AppendOutput(job.output, job.what + Message(kMsgUnknownObject) + "\r\n");
    ReportEnd(job, error);
    const bool stopped = StopRequested(job.runState);
    EndJob(job, stopped ? kJobCancelled : answered ? kJobAnswered : kJobFailed);
}

} // namespace

bool StartSnmpJob(SnmpJob job)
{
    const RunStatePtr state = job.runState;
    const WindowHandle output = job.output;
    return StartTextJob(state, output, [job = std::move(job)] { RunSnmpJob(job); });
}

} // namespace corvane
