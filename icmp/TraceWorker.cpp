#include "TraceWorker.h"

#include <algorithm>
#include <vector>
#include "EchoPayload.h"
#include "EchoStatusText.h"
#include "HostResolve.h"
#include "HostResolveUnlessStopped.h"
#include "IcmpService.h"
#include "ServiceAvailability.h"
#include "SourceRoute.h"
#include "TraceRaw.h"
#include "platform/Messages.h"
#include "platform/Output.h"

namespace corvane {
namespace {

constexpr unsigned kMsgFailedToResolve = 11256;
constexpr unsigned kMsgThreadFailed = 11268;
constexpr unsigned kMsgHostReached = 11346;
constexpr unsigned kMsgNotReached = 11345;
constexpr uint32_t kBogusRoundTrip = 3276820;

struct HopContext {
    EchoJob& job;
    IcmpService& service;
    std::span<const uint8_t> data;
    std::span<uint8_t> replyBuffer;
    EchoReply& reply;
    EchoOptions options;
    std::string hopName;   // the answering router's name, when names are resolved
};

bool Running(const EchoJob& job)
{
    return job.runState && job.runState->load() == kRunBusy;
}

void ReachabilityEcho(HopContext& c)
{
    if (!IcmpSendEcho(c.service, c.job.target.sin_addr, c.data, nullptr, c.reply, c.replyBuffer, c.job.timeout)) {
        if (Running(c.job))   // an echo cut short by Stop failed nowhere
            AppendLine(c.job.lineWindow, EchoStatusText(LastSocketError()));
        return;   // no reply record to report
    }
    std::string address = DottedAddress(c.reply.address);
    long roundTrip = c.reply.roundTrip == kBogusRoundTrip ? 0 : static_cast<long>(c.reply.roundTrip);
    std::string line;
    if (c.reply.status != 0)
        FormatMessageText(line, "%1!s! from %2!s!: time=%3!ld! ms\r\n",
                          {std::string_view(EchoStatusText(c.reply.status)), std::string_view(address),
                           static_cast<long long>(roundTrip)});
    else
        FormatMessageText(line, "%1!d! bytes from %2!s!: time=%3!ld! ms\r\n",
                          {static_cast<long long>(c.reply.dataSize), std::string_view(address),
                           static_cast<long long>(roundTrip)});
    AppendOutput(c.job.lineWindow, line);
}

std::string StarLine(unsigned hop, int status)
{
    return FormatPrintf("%2u\t*\t*\t%s\r\n", hop, EchoStatusText(status).c_str());
}

// Two echoes for one hop; returns the outcome (1 answered, 2 failed).
int ProbeHop(HopContext& c, unsigned hop, int& lastStatus, long& previousMean)
{
    if (!IcmpSendEcho(c.service, c.job.target.sin_addr, c.data, &c.options, c.reply, c.replyBuffer, c.job.timeout)) {
        lastStatus = LastSocketError();
        if (Running(c.job))
            AppendOutput(c.job.lineWindow, StarLine(hop, lastStatus));
        return 2;
    }
    long first = static_cast<long>(c.reply.roundTrip);
    std::string label;
    if (c.reply.status != 0 && c.reply.status != kEchoTtlExpiredTransit)
        label = EchoStatusText(c.reply.status);
    std::string address = DottedAddress(c.reply.address);
    c.hopName.clear();
    if (c.job.resolveNames && c.reply.address.s_addr != 0)
        c.hopName = ReverseNameUnlessStopped(c.reply.address, c.job.runState);
    if (label.empty())
        label = c.hopName;
    lastStatus = c.reply.status;
    if (!IcmpSendEcho(c.service, c.job.target.sin_addr, c.data, &c.options, c.reply, c.replyBuffer, c.job.timeout)) {
        lastStatus = LastSocketError();
        if (Running(c.job))
            AppendOutput(c.job.lineWindow, StarLine(hop, lastStatus));
        return 2;
    }
    long second = static_cast<long>(c.reply.roundTrip);
    long diff = second - previousMean;
    std::string line = label.empty()
        ? FormatPrintf("%-12u\t%-12ld\t%-12ld\t%s\r\n", hop, second, diff, address.c_str())
        : FormatPrintf("%-12u\t%-12ld\t%-12ld\t%-15.15s\t%s\r\n", hop, second, diff, address.c_str(), label.c_str());
    AppendOutput(c.job.lineWindow, line);
    previousMean = (first + second) / 2;
    return 1;
}

void HopLoop(HopContext& c)
{
    const int maxHops = std::min(c.job.count, kMaxHopLimit);
    int lastStatus = kEchoTimedOut;
    long previousMean = 0;
    int hop = 1;
    AppendOutput(c.job.lineWindow, "Hop         Avg          Diff           Address\r\n");
    SendPageMessage(c.job.pageWindow, WM_TOOL_JOB, 0, 0);
    SourceRoute route;
    bool sourceRouted = c.job.hostText.find(',') != std::string::npos;
    if (sourceRouted)
        route = BuildSourceRoute(c.job.hostText, c.job.target.sin_addr);
    c.job.probing = 1;
    while (hop <= maxHops && Running(c.job) && (lastStatus == kEchoTtlExpiredTransit || lastStatus == kEchoTimedOut)) {
        SendPageMessage(c.job.pageWindow, WM_TOOL_STEP, 0, static_cast<LPARAM>(hop) << 16);
        c.options = EchoOptions{static_cast<uint8_t>(hop), 0, 0, 0, nullptr};
        if (sourceRouted) {
            c.options.optionsSize = kSourceRouteOptionSize;
            c.options.optionsData = route.block.data();
        }
        if (!Running(c.job))
            break;
        c.reply = EchoReply{};
        c.hopName.clear();
        int outcome = ProbeHop(c, static_cast<unsigned>(hop), lastStatus, previousMean);
        TraceHopNotice notice{&c.reply, c.hopName};
        SendPageMessage(c.job.pageWindow, WM_TOOL_STEP, reinterpret_cast<WPARAM>(&notice),
                        (static_cast<LPARAM>(hop) << 16) | outcome);
        ++hop;
    }
    c.job.probing = 0;
    SendPageMessage(c.job.pageWindow, WM_TOOL_JOB, 255,
                    (static_cast<LPARAM>(hop - 1) << 16) | (lastStatus & 0xFFFF));
    AppendOutput(c.job.lineWindow, Message(lastStatus == 0 ? kMsgHostReached : kMsgNotReached));
}

void RunWithService(EchoJob& job)
{
    auto data = BuildProbeData(job.probeSize);
    std::vector<uint8_t> replyBuffer(data.size() * 2, 0);
    auto handle = IcmpCreateFile();
    if (!handle)
        return;
    handle->StopWhen(job.runState);
    EchoReply reply;
    HopContext c{job, *handle, data, replyBuffer, reply, {}};
    ReachabilityEcho(c);
    HopLoop(c);
    IcmpCloseHandle(handle);
}

} // namespace

void RunTraceWorker(EchoJob job)
{
    SendPageMessage(job.pageWindow, WM_TOOL_STATE);
    if (LoadIcmpService())
        RunWithService(job);
    else
        SetWindowText(job.statusWindow, IcmpServiceUnavailableReason());
    job.runState->store(kRunIdle);
    SendPageMessage(job.pageWindow, WM_TOOL_STATE);
}

namespace {

// The trace job's thread: the name is looked up here, never on the window's.
void ResolveAndTrace(EchoJob job)
{
    std::string name(HostPart(job.hostText));
    in_addr address{};
    LookupOutcome outcome = LookupOutcome::Failed;
    const bool answered = LookupIPv4UnlessStopped(name, address, outcome, job.runState);
    if (!answered || outcome != LookupOutcome::Ok) {
        if (answered)
            AppendOutput(job.lineWindow, FormatMessage(kMsgFailedToResolve, name.c_str()));
        job.runState->store(kRunIdle);
        SendPageMessage(job.pageWindow, WM_TOOL_STATE);
        return;
    }
    job.target.sin_family = AF_INET;
    job.target.sin_addr = address;
    AppendLine(job.lineWindow, FormatPrintf("Tracing route to %s\r\n", DottedAddress(address).c_str()));
    if (job.backEnd == 0)
        RunTraceWorker(std::move(job));
    else
        TraceViaRawSockets(std::move(job));
}

} // namespace

bool StartTraceJob(EchoJob job)
{
    RunStatePtr runState = job.runState;
    WindowHandle output = job.lineWindow;
    runState->store(kRunBusy);
    const bool started = StartWorker([job]() mutable { ResolveAndTrace(std::move(job)); });
    if (!started) {
        AppendOutput(output, Message(kMsgThreadFailed) + "\r\n");
        runState->store(kRunIdle);
    }
    return started;
}

} // namespace corvane
