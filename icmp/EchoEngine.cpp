#include "EchoEngine.h"

#include <arpa/inet.h>
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>
#include "EchoPayload.h"
#include "HostResolve.h"
#include "HostResolveUnlessStopped.h"
#include "platform/Output.h"
#include "IcmpPacket.h"
#include "IcmpService.h"
#include "PingWorker.h"
#include "RawEcho.h"
#include "platform/HostLookup.h"
#include "platform/Messages.h"

namespace corvane {
namespace {

constexpr unsigned kMsgLookingUp = 11297;
constexpr unsigned kMsgInvalidAddress = 11018;
constexpr unsigned kMsgNoAddress = 11334;
constexpr unsigned kMsgFailedToResolve = 11256;
constexpr unsigned kMsgThreadFailed = 11268;
constexpr int kNoResourceRepeats = 3;

int StoreResult(EchoJob& job, int status, uint32_t roundTrip)
{
    if (job.statusResult)
        *job.statusResult = status;
    if (job.roundTripResult)
        *job.roundTripResult = roundTrip;
    return status;
}

// Why the ICMP service could not be opened, as a socket error number.
int ServiceError()
{
    const int error = LastSocketError();
    return error != 0 ? error : int(WSAEACCES);
}

} // namespace

int EchoOnce(EchoJob& job)
{
    return job.backEnd == 0 ? EchoViaService(job) : EchoViaRawSocket(job);
}

int EchoViaService(EchoJob& job)
{
    int status = kEchoNothingTried;
    uint32_t roundTrip = 0;
    // No service: the error that kept it from opening (access denied, mostly),
    // as the raw back-ends report theirs; the reason is told once beside it.
    if (!LoadIcmpService())
        return StoreResult(job, ServiceError(), 0);
    auto data = BuildEchoData(job.dataSize);
    std::vector<uint8_t> replyBuffer(data.size() * 2);
    auto handle = IcmpCreateFile();
    if (!handle)
        return StoreResult(job, ServiceError(), 0);
    handle->StopWhen(job.runState);
    for (int attempt = 0; attempt <= kNoResourceRepeats; ++attempt) {
        EchoReply reply;
        if (IcmpSendEcho(*handle, job.target.sin_addr, data, nullptr, reply, replyBuffer, job.timeout)) {
            roundTrip = reply.roundTrip;
            status = reply.status;
            break;
        }
        status = LastSocketError();
        if (status != kEchoNoResources || attempt == kNoResourceRepeats)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    IcmpCloseHandle(handle);
    return StoreResult(job, status, roundTrip);
}

int EchoViaRawSocket(EchoJob& job)
{
    uint32_t roundTrip = 0;
    int icmpError = 0, rawError = 0;
    auto helper = IcmpHelper::Start(icmpError, rawError);
    if (!helper)
        return StoreResult(job, SocketErrorFromErrno(icmpError), 0);
    helper->StopWhen(job.runState);
    int status = RawEcho(*helper, job.target, job.timeout, roundTrip);
    return StoreResult(job, status, roundTrip);
}

void ReportToStatus(const EchoJob& job, const std::string& text)
{
    if (job.statusWindow)
        SetWindowText(job.statusWindow, text);
    else if (job.socket != INVALID_SOCKET)
        SendText(job.socket, text + "\r\n");
}

static std::string LookupFailureText(LookupOutcome outcome, const std::string& host, in_addr address)
{
    switch (outcome) {
    case LookupOutcome::NotUsable:
        return FormatPrintf("%s %s", Message(kMsgInvalidAddress).c_str(), DottedAddress(address).c_str());
    case LookupOutcome::NoAddress:
        return FormatMessage(kMsgNoAddress, host.c_str());
    default:
        return CutAtReturn(FormatMessage(kMsgFailedToResolve, host.c_str()));
    }
}

void FillEchoJob(EchoJob& job, std::string_view host, int timeout, uint32_t* roundTripResult,
                 int32_t* statusResult, int dataSize, WindowHandle lineWindow, WindowHandle statusWindow,
                 SOCKET socket)
{
    job = EchoJob{};
    job.timeout = timeout;
    job.roundTripResult = roundTripResult;
    job.statusResult = statusResult;
    job.dataSize = dataSize;
    job.lineWindow = lineWindow;
    job.statusWindow = statusWindow;
    job.socket = socket;
    job.target.sin_family = AF_INET;
    job.hostText = std::string(host.substr(0, kHostTextMax));
}

bool ResolveEchoTarget(EchoJob& job, std::string* failure)
{
    const std::string& name = job.hostText;
    if (IsDottedAddress(name) && inet_pton(AF_INET, name.c_str(), &job.target.sin_addr) == 1)
        return true;
    ReportToStatus(job, CutAtReturn(FormatMessage(kMsgLookingUp, name.c_str())));
    in_addr address{};
    LookupOutcome outcome = LookupOutcome::Failed;
    if (!LookupIPv4UnlessStopped(name, address, outcome, job.runState)) {
        if (failure)
            failure->clear();
        return false;
    }
    if (outcome == LookupOutcome::Ok) {
        job.target.sin_addr = address;
        return true;
    }
    std::string text = LookupFailureText(outcome, name, address);
    ReportToStatus(job, text);
    if (failure)
        *failure = std::move(text);
    return false;
}

bool PrepareEchoJob(EchoJob& job, std::string_view host, int timeout, uint32_t* roundTripResult,
                    int32_t* statusResult, int dataSize, WindowHandle lineWindow, WindowHandle statusWindow,
                    SOCKET socket)
{
    FillEchoJob(job, host, timeout, roundTripResult, statusResult, dataSize, lineWindow, statusWindow, socket);
    return ResolveEchoTarget(job, nullptr);
}

namespace {

// The ping job's thread: the name is looked up here, never on the window's.
void ResolveAndPing(EchoJob job)
{
    std::string failure;
    if (!ResolveEchoTarget(job, &failure)) {
        if (!failure.empty())
            AppendOutput(job.outputWindow, failure + "\r\n");
        job.runState->store(kRunIdle);
        SendPageMessage(job.pageWindow, WM_TOOL_STATE);
        return;
    }
    RunPingWorker(std::move(job));
}

} // namespace

bool StartPingJob(std::string_view host, int size, int count, int timeout, WindowHandle statusWindow,
                  WindowHandle outputWindow, WindowHandle lineWindow, WindowHandle pageWindow,
                  const RunStatePtr& runState, int backEnd, int delay)
{
    size = std::clamp(size, 28, 16384);
    timeout = std::max(timeout, 300);
    EchoJob job;
    FillEchoJob(job, host, timeout, nullptr, nullptr, size, lineWindow, statusWindow, INVALID_SOCKET);
    job.delay = delay;
    job.outputWindow = outputWindow;
    job.runState = runState;
    job.pageWindow = pageWindow;
    job.count = count;
    job.backEnd = backEnd;
    runState->store(kRunBusy);
    if (!StartWorker([job]() mutable { ResolveAndPing(std::move(job)); })) {
        SetWindowText(statusWindow, Message(kMsgThreadFailed));
        runState->store(kRunIdle);
        return false;
    }
    return true;
}

} // namespace corvane
