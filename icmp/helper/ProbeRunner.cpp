#include "ProbeRunner.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <algorithm>
#include <cerrno>
#include <fstream>
#include "IcmpPacket.h"
#include "ProbeMatch.h"
#include "ProbePacket.h"

namespace corvane::helper {
namespace {

// Whatever a request asks, no more than this many probes leave per second.
constexpr double kProbesPerSecond = 100;
constexpr double kProbeBurst = 50;
constexpr size_t kReceiveSize = 65536;
constexpr int kMaxWakeups = 10000;   // bounds a wait whatever arrives
constexpr int kMaxDrained = 4096;
constexpr uint8_t kFallbackTtl = 64;

int64_t NowMicros()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// What the system puts in a header it writes itself, for the headers we write.
uint8_t SystemDefaultTtl()
{
    std::ifstream in("/proc/sys/net/ipv4/ip_default_ttl");
    int ttl = 0;
    return in >> ttl && ttl > 0 && ttl < 256 ? static_cast<uint8_t>(ttl) : kFallbackTtl;
}

uint16_t RandomWord()
{
    uint16_t word = 0;
    if (getrandom(&word, sizeof word, GRND_NONBLOCK) != sizeof word)
        word = static_cast<uint16_t>(NowMicros());
    return word;
}

void ClearSocketError(int s)
{
    int err = 0;
    socklen_t len = sizeof err;
    getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len);
}

ProbeAnswer Failed(ProbeOutcome outcome, int error = 0)
{
    ProbeAnswer a;
    a.outcome = outcome;
    a.error = static_cast<uint16_t>(std::clamp(error, 0, 4095));
    return a;
}

} // namespace

ProbeRunner::ProbeRunner(const RawSockets& sockets, int parentFd)
    : m_sockets(sockets), m_parentFd(parentFd), m_identifier(RandomWord()), m_sequence(RandomWord()),
      m_defaultTtl(SystemDefaultTtl()), m_rate(kProbesPerSecond, kProbeBurst), m_buffer(kReceiveSize)
{
}

ProbeAnswer ProbeRunner::Run(const ProbeRequest& request)
{
    if (!PauseForRate())
        return Failed(ProbeOutcome::TimedOut);
    Drain();
    const uint16_t sequence = ++m_sequence;
    int error = Send(request, sequence);
    if (error)
        return Failed(ProbeOutcome::SendFailed, error);
    return Await(sequence, m_sentAtMicros + static_cast<int64_t>(request.timeoutMs) * 1000);
}

// False when the program went away during the pause.
bool ProbeRunner::PauseForRate()
{
    for (auto wait = m_rate.Wait(RateLimiter::Clock::now()); wait.count() > 0;
         wait = m_rate.Wait(RateLimiter::Clock::now())) {
        pollfd p{m_parentFd, 0, 0};
        int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()) + 1;
        if (poll(&p, 1, ms) > 0 && (p.revents & (POLLHUP | POLLERR))) {
            m_parentGone = true;
            return false;
        }
    }
    m_rate.Take(RateLimiter::Clock::now());
    return true;
}

// Answers to earlier probes that came too late are no business of this one.
void ProbeRunner::Drain()
{
    if (m_sockets.icmp < 0)
        return;
    ClearSocketError(m_sockets.icmp);
    for (int i = 0; i < kMaxDrained && recv(m_sockets.icmp, m_buffer.data(), m_buffer.size(), MSG_DONTWAIT) >= 0; ++i) {
    }
}

bool ProbeRunner::ApplyKernelHeaderOptions(const ProbeRequest& request)
{
    const int s = m_sockets.icmp;
    int ttl = request.ttl ? request.ttl : -1;   // -1: the system default
    if (ttl != m_ttl && setsockopt(s, SOL_IP, IP_TTL, &ttl, sizeof ttl) != 0)
        return false;
    m_ttl = ttl;
    int tos = request.tos;
    if (tos != m_tos && setsockopt(s, SOL_IP, IP_TOS, &tos, sizeof tos) != 0)
        return false;
    m_tos = tos;
    int pmtu = request.dontFragment ? IP_PMTUDISC_DO : IP_PMTUDISC_DONT;
    if (pmtu != m_pmtu && setsockopt(s, SOL_IP, IP_MTU_DISCOVER, &pmtu, sizeof pmtu) != 0)
        return false;
    m_pmtu = pmtu;
    return true;
}

// 0 when the probe went out, else the errno.
int ProbeRunner::Send(const ProbeRequest& request, uint16_t sequence)
{
    if (m_sockets.icmp < 0)
        return m_sockets.icmpError;   // nothing could read an answer
    const int64_t now = NowMicros();
    auto packet = BuildProbePacket(request, m_identifier, sequence, static_cast<uint32_t>(now / 1000), m_defaultTtl);
    const int s = packet.withIpHeader ? m_sockets.raw : m_sockets.icmp;
    if (s < 0)
        return m_sockets.rawError;
    if (packet.withIpHeader)
        ClearSocketError(s);
    else if (!ApplyKernelHeaderOptions(request))
        return errno;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = packet.nextHop;
    m_sentAtMicros = NowMicros();
    ssize_t n = sendto(s, packet.bytes.data(), packet.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (n == static_cast<ssize_t>(packet.bytes.size()))
        return 0;
    return n < 0 ? errno : EMSGSIZE;
}

ProbeAnswer ProbeRunner::Await(uint16_t sequence, int64_t deadlineMicros)
{
    ProbeAnswer answer = Failed(ProbeOutcome::TimedOut);
    for (int i = 0; i < kMaxWakeups; ++i) {
        const int64_t left = deadlineMicros - NowMicros();
        if (left <= 0)
            break;
        pollfd p[2] = {{m_sockets.icmp, POLLIN, 0}, {m_parentFd, 0, 0}};
        int n = poll(p, 2, static_cast<int>((left + 999) / 1000));
        if (n < 0 && errno != EINTR)
            break;
        if (n <= 0)
            continue;
        if (p[1].revents & (POLLHUP | POLLERR)) {
            m_parentGone = true;
            break;
        }
        if (p[0].revents & POLLERR)
            ClearSocketError(m_sockets.icmp);   // an ICMP error also arrives as a datagram
        if ((p[0].revents & POLLIN) && ReadOne(sequence, answer))
            return answer;
    }
    return answer;
}

// True when the datagram read answers the probe (then `answer` is filled);
// otherwise notes the first one passed over.
bool ProbeRunner::ReadOne(uint16_t sequence, ProbeAnswer& answer)
{
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    ssize_t n = recvfrom(m_sockets.icmp, m_buffer.data(), m_buffer.size(), MSG_DONTWAIT,
                         reinterpret_cast<sockaddr*>(&from), &fromLen);
    if (n < 0)
        return false;
    std::span<const uint8_t> datagram(m_buffer.data(), static_cast<size_t>(n));
    MatchResult m = MatchProbe(datagram, m_identifier, sequence);
    if (m.match == Match::Other && answer.passedOver == PassedOver::Nothing)
        answer.passedOver = m.kind;
    if (m.match != Match::Answer)
        return false;
    const auto ip = ParseIpHeader(datagram);   // MatchProbe found the ICMP header behind it
    answer.outcome = ProbeOutcome::Answered;
    answer.source = from.sin_addr.s_addr;
    answer.roundTripMicros = static_cast<uint32_t>(std::clamp<int64_t>(NowMicros() - m_sentAtMicros, 0, UINT32_MAX));
    answer.icmpType = datagram[ip->headerLength];
    answer.icmpCode = datagram[ip->headerLength + 1];
    answer.datagram.assign(datagram.begin(), datagram.begin() + std::min(datagram.size(), kMaxAnswerDatagram));
    return true;
}

} // namespace corvane::helper
