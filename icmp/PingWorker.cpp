#include "PingWorker.h"

#include <chrono>
#include <thread>
#include "EchoEngine.h"
#include "IcmpService.h"
#include "PingStatistics.h"
#include "platform/Messages.h"
#include "platform/Output.h"

namespace corvane {
namespace {

constexpr unsigned kMsgSuccessLine = 11335;
constexpr unsigned kMsgFailureLine = 11336;
constexpr int kDefaultCount = 10;

bool Running(const EchoJob& job)
{
    return job.runState && job.runState->load() == kRunBusy;
}

// The pause before every echo but the first; false when a stop came.
bool PauseBeforeEcho(const EchoJob& job)
{
    if (job.delay > 0)
        SleepUnlessStopped(job.delay, job.runState);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return Running(job);
}

void Emit(const EchoJob& job, const std::string& text)
{
    if (job.outputWindow)
        AppendOutput(job.outputWindow, text);
    else if (job.socket != INVALID_SOCKET)
        SendText(job.socket, text);
}

} // namespace

std::string PingPacketLine(const EchoJob& job, uint32_t sequence, int status, uint32_t roundTrip)
{
    std::string address = DottedAddress(job.target.sin_addr);
    std::string line;
    if (status == 0)
        FormatMessageText(line, Message(kMsgSuccessLine),
                          {std::string_view(address), static_cast<unsigned long long>(sequence),
                           static_cast<unsigned long long>(roundTrip)});
    else
        FormatMessageText(line, Message(kMsgFailureLine),
                          {std::string_view(address), static_cast<unsigned long long>(sequence),
                           static_cast<long long>(status), std::string_view(ErrorText(status))});
    return line;
}

void RunPingWorker(EchoJob job)
{
    uint32_t roundTrip = 0;
    int32_t status = 0;
    job.roundTripResult = &roundTrip;
    job.statusResult = &status;
    PingStatistics stats;
    bool toldUnavailable = false;
    SendPageMessage(job.pageWindow, WM_TOOL_STATE);
    SendPageMessage(job.pageWindow, WM_TOOL_JOB, 0, 0);
    const int count = job.count <= 0 ? kDefaultCount : job.count;
    int s = 1;
    for (; s <= count && Running(job); ++s) {
        if (s > 1 && !PauseBeforeEcho(job))
            break;
        roundTrip = 0;
        status = 0;
        SendPageMessage(job.pageWindow, WM_TOOL_STEP, reinterpret_cast<WPARAM>(&job),
                        static_cast<LPARAM>(stats.maximum + 10) << 16);
        EchoOnce(job);
        if (status != 0 && !Running(job))
            break;   // cut short by Stop: neither answered nor lost
        if (status == 0)
            stats.AddAnswer(roundTrip);
        std::string line = PingPacketLine(job, static_cast<uint32_t>(s), status, roundTrip);
        SendPageMessage(job.pageWindow, WM_TOOL_RESULT, reinterpret_cast<WPARAM>(&job),
                        static_cast<LPARAM>((static_cast<uint64_t>(stats.received) << 16) | (s & 0xFFFF)));
        Emit(job, line);
        // The reason stands only while the service cannot be opened.
        std::string reason = status != 0 && !toldUnavailable ? IcmpServiceUnavailableReason() : "";
        if (!reason.empty()) {
            // Said once; the statistics would only repeat "100% lost" over it.
            toldUnavailable = true;
            SetWindowText(job.statusWindow, reason);
        } else if (!toldUnavailable) {
            SetWindowText(job.statusWindow, stats.Text(static_cast<uint32_t>(s)));
        }
    }
    const uint32_t sent = static_cast<uint32_t>(s - 1);
    std::string final = stats.Text(sent) + "\r\n";
    if (job.socket != INVALID_SOCKET)
        SendText(job.socket, final);
    if (job.statusWindow)
        AppendOutput(job.outputWindow, final);
    SendPageMessage(job.pageWindow, WM_TOOL_JOB, 255,
                    static_cast<LPARAM>((static_cast<uint64_t>(stats.received) << 16) | (sent & 0xFFFF)));
    job.runState->store(kRunIdle);
    SendPageMessage(job.pageWindow, WM_TOOL_STATE);
}

} // namespace corvane
