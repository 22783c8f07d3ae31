#include "MeterWorker.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>
#include "IcmpService.h"
#include "MeterFigures.h"
#include "StoppableLookup.h"
#include "StoppableWaits.h"
#include "platform/Messages.h"
#include "platform/Output.h"

namespace corvane {
namespace {

constexpr unsigned kMsgResolveFailed = 11256;
constexpr unsigned kMsgSocketFailed = 11258;
constexpr unsigned kMsgConnectFailed = 11259;
constexpr unsigned kMsgFailAsync = 3314;
constexpr unsigned kMsgPortSilent = 3315;
constexpr unsigned kMsgConnectError = 3316;
constexpr unsigned kMsgSendError = 3317;
constexpr unsigned kMsgRecvError = 3318;
constexpr unsigned kMsgNoBuffers = 3319;

using Clock = std::chrono::steady_clock;

uint32_t MicrosSince(Clock::time_point start)
{
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    return static_cast<uint32_t>(us);   // the low 32 bits, as reported
}

// The delay between packets, cut short by a stop.
bool DelayUnlessStopped(int ms, const RunStatePtr& state)
{
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (!StopRequested(state)) {
        const auto left = until - Clock::now();
        if (left <= Clock::duration::zero())
            return true;
        std::this_thread::sleep_for(std::min<Clock::duration>(left, std::chrono::milliseconds(kStopCheckMs)));
    }
    return false;
}

class Series final {
public:
    explicit Series(const MeterRun& run) : m_run(run), m_stop{run.runState, nullptr, nullptr} {}

    void Run()
    {
        if (!AllocateBuffers()) {
            AppendOutput(m_run.output, Message(kMsgNoBuffers));
            return;
        }
        sockaddr_in target{};
        if (ResolveUnlessStopped(m_run.host, target, m_stop) != LookupOutcome::Found) {
            if (!m_stop.Requested())
                AppendOutput(m_run.output, FormatMessage(kMsgResolveFailed, m_run.host.c_str()));
            return;
        }
        target.sin_port = htons(m_run.port);
        if (m_run.useTcp)
            RunTcp(target);
        else
            RunIcmp(target.sin_addr);
    }

private:
    bool AllocateBuffers()
    {
        // Sized for the largest packet the series sends, which may be more
        // than the size asked for (the series starts at its smallest).
        const int largest = SeriesSizes(m_run.size, m_run.count).largest;
        try {
            m_send.assign(size_t(largest) + 16, 0);
            m_recv.assign(size_t(largest) * 2, 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (int i = 0; i < largest; ++i)
            m_send[size_t(i)] = uint8_t(i % 256);
        return true;
    }

    void Report(WPARAM w, LPARAM l) const { SendPageMessage(m_run.page, WM_TOOL_STATE, w, l); }
    bool Stopped() const { return m_stop.Requested(); }

    // Runs `packet` for each size of the series while nothing stops it.
    template <typename Packet> void Loop(Packet packet)
    {
        const MeterSizes sizes = SeriesSizes(m_run.size, m_run.count);
        int size = sizes.first;
        for (int i = 0; i < m_run.count && !Stopped(); ++i) {
            if (!packet(size) || Stopped())
                return;
            // No wait after the last packet: nothing follows it.
            if (i + 1 < m_run.count && !DelayUnlessStopped(m_run.delayMs, m_run.runState))
                return;
            size = sizes.Next(size);
        }
    }

    void RunTcp(const sockaddr_in& target)
    {
        ScopedSocket sock(SOCK_STREAM);
        const SOCKET s = sock.Get();
        if (s == INVALID_SOCKET) {
            AppendOutput(m_run.output, Message(kMsgSocketFailed));
            return;
        }
        const int on = 1;
        ::setsockopt(s, SOL_SOCKET, SO_OOBINLINE, &on, sizeof on);
        ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (!SetNonBlocking(s, true)) {
            AppendOutput(m_run.output, Message(kMsgFailAsync));
            return;
        }
        if (::connect(s, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0 && errno != EINPROGRESS) {
            AppendOutput(m_run.output, Message(kMsgConnectFailed));
            return;
        }
        if (!WaitConnectedUnlessStopped(s, m_run.timeoutMs, m_stop)) {
            const int error = LastSocketError();
            if (Stopped())
                return;
            AppendOutput(m_run.output, error == kTimedOut ? Message(kMsgPortSilent)
                                                          : FormatMessage(kMsgConnectError, error));
            return;
        }
        Report(0, 0);
        Loop([&](int size) { return TcpPacket(s, size); });
    }

    // One block out and back. False (after its report) when the series must end.
    bool TcpPacket(SOCKET s, int size)
    {
        const auto start = Clock::now();
        const int sent = SendUnlessStopped(s, m_send.data(), size_t(size), m_run.timeoutMs, m_stop);
        if (sent != size) {
            const int error = LastSocketError();
            if (Stopped())
                return false;
            AppendOutput(m_run.output, FormatMessage(kMsgSendError, Message(unsigned(error)).c_str()));
            Report(MicrosSince(start), size);
            return false;
        }
        for (int got = 0; got < size;) {
            const int n = RecvUnlessStopped(s, m_recv.data(), size_t(size - got), m_run.timeoutMs, m_stop);
            if (n <= 0) {
                // A peer that closes the connection ends the series as an abort.
                const int error = n == 0 ? int(WSAECONNABORTED) : LastSocketError();
                if (Stopped())
                    return false;
                AppendOutput(m_run.output, FormatMessage(kMsgRecvError, Message(unsigned(error)).c_str()));
                Report(MicrosSince(start), size);
                return false;
            }
            got += n;
        }
        Report(MicrosSince(start), size);
        return true;
    }

    void RunIcmp(in_addr target)
    {
        IcmpHandle icmp = IcmpCreateFile();
        if (!icmp)
            return;
        icmp->StopWhen(m_run.runState);
        Report(0, 0);
        Loop([&](int size) {
            EchoReply reply;
            const auto start = Clock::now();
            const unsigned answered = IcmpSendEcho(*icmp, target, {m_send.data(), size_t(size)}, nullptr, reply,
                                                   {m_recv.data(), m_recv.size()}, m_run.timeoutMs);
            const uint32_t micros = MicrosSince(start);
            const int status = answered ? reply.status : LastSocketError();
            if (Stopped())
                return false;
            if (answered && status == kEchoSuccess) {
                Report(micros, size);
            } else {
                AppendOutput(m_run.output, FormatMessage(kMsgRecvError, ErrorText(status).c_str()));
                Report(kMeterFailed, status);
            }
            return true;
        });
        IcmpCloseHandle(icmp);
    }

    const MeterRun& m_run;
    JobStop m_stop;
    std::vector<uint8_t> m_send;
    std::vector<uint8_t> m_recv;
};

} // namespace

void RunMeter(const MeterRun& run)
{
    Series(run).Run();
    if (!SendPageMessage(run.page, WM_TOOL_STATE, kMeterFailed, kMeterEnd) && !IsWindow(run.page))
        run.runState->store(kRunIdle);
}

bool StartMeter(const MeterRun& run)
{
    return StartWorker([run] { RunMeter(run); });
}

} // namespace corvane
