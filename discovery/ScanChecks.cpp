#include "ScanChecks.h"

#include <netinet/tcp.h>
#include <sys/socket.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include "DnsCodec.h"
#include "SnmpRequest.h"
#include "StoppableWaits.h"
#include "platform/SocketLayer.h"

namespace corvane {
namespace {

constexpr int kUdpLeastWaitMs = 4000;
constexpr int kPtrType = 12;

sockaddr_in Endpoint(in_addr address, uint16_t port)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = address;
    to.sin_port = htons(port);
    return to;
}

uint64_t MonotonicMillis()
{
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

bool TcpPortOpen(in_addr address, uint16_t port, int ms, const RunStatePtr& stop)
{
    ScopedSocket sock(SOCK_STREAM);
    const SOCKET s = sock.Get();
    if (s == INVALID_SOCKET)
        return false;
    const int on = 1;
    ::setsockopt(s, SOL_SOCKET, SO_OOBINLINE, &on, sizeof on);
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (!SetNonBlocking(s, true))
        return false;
    const sockaddr_in to = Endpoint(address, port);
    if (::connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0)
        return true;
    if (errno != EINPROGRESS)
        return false;
    return WaitConnectedUnlessStopped(s, ms, JobStop{stop, nullptr, nullptr});
}

bool UdpProbeAnswered(in_addr address, uint16_t port, const std::vector<uint8_t>& probe, int ms, size_t minReply,
                      const RunStatePtr& stop)
{
    ScopedSocket sock(SOCK_DGRAM);
    const SOCKET s = sock.Get();
    if (s == INVALID_SOCKET)
        return false;
    sockaddr_in any{};
    any.sin_family = AF_INET;
    const sockaddr_in to = Endpoint(address, port);
    if (::bind(s, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0 ||
        ::connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 ||
        ::send(s, probe.data(), probe.size(), MSG_NOSIGNAL) != ssize_t(probe.size()))
        return false;
    uint8_t reply[1500];
    const int n = RecvUnlessStopped(s, reply, sizeof reply, std::max(ms, kUdpLeastWaitMs), JobStop{stop, nullptr, nullptr});
    return n >= 0 && size_t(n) >= std::max<size_t>(minReply, 1);
}

std::vector<uint8_t> DnsCheckQuery()
{
    constexpr uint16_t kRecursionDesired = 0x0100;
    const auto id = uint16_t(MonotonicMillis());
    return BuildDnsMessage("1.0.0.127.in-addr.arpa.", kPtrType, id, kRecursionDesired);
}

} // namespace corvane

namespace corvane {

std::vector<uint8_t> SnmpCheckProbe()
{
    SnmpDatagram probe;
    BuildSysNameProbe(probe, "public", SnmpRequestId());
    return probe;
}

} // namespace corvane
