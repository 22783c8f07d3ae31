#include "ScanSweep.h"

#include <arpa/inet.h>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include "EchoEngine.h"
#include "HostResolveUnlessStopped.h"
#include "ScanChecks.h"
#include "ScanServices.h"
#include "platform/Messages.h"
#include "platform/Output.h"

namespace corvane {
namespace {

constexpr unsigned kMsgThreadFailed = 11268;
constexpr unsigned kMsgScanExit = 3201;
constexpr unsigned kLastFourthOctet = 254;   // .255 is never tried
constexpr int kEchoSize = 50;

std::atomic<int> g_peakThreads{0};

// Address threads at work, with a wait for room and for the last to end.
class ThreadCount final {
public:
    void Enter()
    {
        std::lock_guard lock(m_mutex);
        ++m_active;
        int peak = g_peakThreads.load();
        while (m_active > peak && !g_peakThreads.compare_exchange_weak(peak, m_active)) {
        }
    }
    void Leave()
    {
        std::lock_guard lock(m_mutex);
        --m_active;
        m_changed.notify_all();
    }
    void WaitBelow(int limit)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_active < limit; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_active = 0;
};

uint32_t AddressOf(unsigned a, unsigned b, unsigned c, unsigned d) { return (a << 24) | (b << 16) | (c << 8) | d; }

void ShowStatus(const ScanRequest& r, const std::string& text) { SetWindowText(r.status, text); }

bool Stopped(const ScanRequest& r) { return StopRequested(r.runState); }

bool Answers(const ScanRequest& r, in_addr address)
{
    uint32_t roundTrip = 0;
    int32_t status = kEchoCannotRun;
    EchoJob echo;
    FillEchoJob(echo, DottedAddress(address), r.timeoutMs, &roundTrip, &status, kEchoSize, 0, 0, INVALID_SOCKET);
    echo.target.sin_addr = address;
    echo.runState = r.runState;
    echo.backEnd = r.backEnd;
    const int tries = r.slowNetwork ? 2 : 1;
    for (int i = 0; i < tries && !Stopped(r); ++i)
        if (EchoOnce(echo) == kEchoSuccess)
            return true;
    return false;
}

void ScanAddress(const ScanRequest& r, uint32_t hostOrder)
{
    in_addr address{htonl(hostOrder)};
    // A host that answered is listed even when Stop comes during its checks.
    if (!Answers(r, address))
        return;
    const int waitMs = r.timeoutMs * (r.slowNetwork ? 2 : 1);
    std::string line = PaddedAddress(hostOrder);
    if (r.flags & kScanPorts) {
        line += ' ';
        for (int port = r.firstPort; port <= r.lastPort && !Stopped(r); ++port) {
            ShowStatus(r, FormatPrintf("%s %u", PaddedAddress(hostOrder).c_str(), unsigned(port)));
            if (TcpPortOpen(address, uint16_t(port), waitMs, r.runState))
                line += FormatPrintf(" %u", unsigned(port));
        }
    } else {
        const bool found = CheckServices(address, r.flags, r.timeoutMs, waitMs, r.runState, line);
        if (!(r.flags & kScanAllIp) && !found)
            return;
        if (r.option & kScanResolveNames) {
            // A name server that never answers must not hold Stop.
            line += '\t';
            if (!Stopped(r))
                line += ReverseNameUnlessStopped(address, r.runState);
        }
    }
    SendPageMessage(r.page, kScanLine, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

} // namespace

std::string PaddedAddress(uint32_t a)
{
    return FormatPrintf("%03u.%03u.%03u.%03u", a >> 24, (a >> 16) & 0xff, (a >> 8) & 0xff, a & 0xff);
}

std::string LineKey(const std::string& line) { return line.substr(0, line.find_first_of(" \t")); }

int PeakScanThreads() { return g_peakThreads.load(); }

void RunScan(const ScanRequest& r)
{
    const ScanRange& g = r.range;
    auto count = std::make_shared<ThreadCount>();
    uint32_t last = AddressOf(g.start[0], g.start[1], g.start[2], g.start[3]);
    for (unsigned c = g.start[2]; c <= g.endC && !Stopped(r); ++c) {
        for (unsigned d = g.start[3]; d <= std::min(g.endD, kLastFourthOctet) && !Stopped(r); ++d) {
            const uint32_t address = AddressOf(g.start[0], g.start[1], c, d);
            last = address;
            ShowStatus(r, PaddedAddress(address));
            count->WaitBelow(r.threadLimit);
            count->Enter();
            if (!StartWorker([r, address, count] {
                    ScanAddress(r, address);
                    count->Leave();
                }))
                count->Leave();
        }
    }
    count->WaitBelow(1);
    std::string exit;
    FormatMessageText(exit, Message(kMsgScanExit),
                      {IntArg(last >> 24), IntArg((last >> 16) & 0xff), IntArg((last >> 8) & 0xff), IntArg(last & 0xff)});
    ShowStatus(r, exit);
    SendPageMessage(r.page, WM_TOOL_JOB, 255, 0);
    r.runState->store(kRunIdle);
    SendPageMessage(r.page, WM_TOOL_STATE, 0, 0);
}

bool StartScan(const ScanRequest& r)
{
    if (StartWorker([r] { RunScan(r); }))
        return true;
    ShowStatus(r, Message(kMsgThreadFailed));
    r.runState->store(kRunIdle);
    return false;
}

} // namespace corvane
