#include "IcmpService.h"

#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>
#include "IcmpPacket.h"
#include "ServiceAvailability.h"

namespace corvane {
namespace {

void SetIntOption(SOCKET s, int level, int name, int value)
{
    setsockopt(s, level, name, &value, sizeof value);
}

void ClearPendingError(SOCKET s)
{
    // A queued ICMP error also sets the socket error, which would fail the next send.
    int err = 0;
    socklen_t len = sizeof err;
    getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len);
}

void SetupPingSocket(SOCKET s)
{
    SetIntOption(s, SOL_IP, IP_RECVERR, 1);
    SetIntOption(s, SOL_IP, IP_RECVTTL, 1);
    SetIntOption(s, SOL_IP, IP_RECVTOS, 1);
}

} // namespace

int EchoStatusFromSendErrno(int err)
{
    switch (err) {
    case ENETUNREACH: return kEchoNetUnreachable;
    case EHOSTUNREACH: return kEchoHostUnreachable;
    case EMSGSIZE: return kEchoPacketTooBig;
    case ENOBUFS: case ENOMEM: return kEchoNoResources;
    case EINVAL: return kEchoBadOption;
    case EACCES: return kEchoBadDestination;
    default: return kEchoGeneralFailure;
    }
}

int64_t MonotonicMicros()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

std::unique_ptr<IcmpService> IcmpService::Open()
{
    SOCKET s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (s >= 0) {
        SetupPingSocket(s);
        return std::unique_ptr<IcmpService>(new IcmpService(s));
    }
    int pingErrno = errno;
    int rawErrno = 0, ownHeaderErrno = 0;
    if (auto helper = IcmpHelper::Start(rawErrno, ownHeaderErrno))
        return std::unique_ptr<IcmpService>(new IcmpService(std::move(helper)));
    NoteServiceUnavailable(pingErrno, rawErrno);
    SetLastSocketError(SocketErrorFromErrno(rawErrno));
    return nullptr;
}

IcmpService::IcmpService(SOCKET s) : m_socket(s)
{
}

IcmpService::IcmpService(std::unique_ptr<IcmpHelper> helper) : m_helper(std::move(helper))
{
}

IcmpService::~IcmpService()
{
    if (m_socket != INVALID_SOCKET)
        close(m_socket);
}

unsigned IcmpService::SendEcho(in_addr destination, std::span<const uint8_t> data, const EchoOptions* options,
                               EchoReply& reply, std::span<uint8_t> replyBuffer, int timeoutMs)
{
    reply = EchoReply{};
    int status = Exchange(destination, data, options, reply, replyBuffer, timeoutMs);
    if (status == kEchoSuccess)
        return 1;
    // Like the reply record of a failed echo: the status, no address.
    reply.status = status;
    SetLastSocketError(status);
    return 0;
}

int IcmpService::Exchange(in_addr destination, std::span<const uint8_t> data, const EchoOptions* options,
                          EchoReply& reply, std::span<uint8_t> replyBuffer, int timeoutMs)
{
    if (m_helper)
        return ExchangeThroughHelper(destination, data, options, reply, replyBuffer, timeoutMs);
    if (!ApplyOptions(options))
        return kEchoBadOption;
    ClearPendingError(m_socket);
    if (!Send(destination, data))
        return EchoStatusFromSendErrno(errno);
    m_recv.resize(std::max(replyBuffer.size(), data.size()) + kIcmpHeaderSize + 60 + 64);
    return AwaitAnswer(reply, replyBuffer, timeoutMs) ? kEchoSuccess : kEchoTimedOut;
}

bool IcmpService::ApplyOptions(const EchoOptions* options)
{
    int ttl = options && options->ttl ? options->ttl : -1;
    if (ttl != m_ttl && setsockopt(m_socket, SOL_IP, IP_TTL, &ttl, sizeof ttl) != 0)
        return false;
    m_ttl = ttl;
    int tos = options ? options->tos : 0;
    if (tos != m_tos && setsockopt(m_socket, SOL_IP, IP_TOS, &tos, sizeof tos) != 0)
        return false;
    m_tos = tos;
    // The classic "don't fragment" flag; without it large echoes are fragmented.
    int pmtu = options && (options->flags & 0x02) ? IP_PMTUDISC_DO : IP_PMTUDISC_DONT;
    if (pmtu != m_pmtu && setsockopt(m_socket, SOL_IP, IP_MTU_DISCOVER, &pmtu, sizeof pmtu) != 0)
        return false;
    m_pmtu = pmtu;
    std::vector<uint8_t> ipOptions;
    if (options && options->optionsData && options->optionsSize)
        ipOptions.assign(options->optionsData, options->optionsData + std::min<int>(options->optionsSize, 40));
    if (ipOptions != m_ipOptions) {
        if (setsockopt(m_socket, SOL_IP, IP_OPTIONS, ipOptions.empty() ? nullptr : ipOptions.data(),
                       static_cast<socklen_t>(ipOptions.size())) != 0)
            return false;
        m_ipOptions = std::move(ipOptions);
    }
    return true;
}

bool IcmpService::Send(in_addr destination, std::span<const uint8_t> data)
{
    ++m_sequence;
    // The kernel fills in the identifier and checksum itself.
    auto packet = BuildEchoRequest(0, m_sequence, data);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = destination;
    m_sentAtMicros = MonotonicMicros();
    ssize_t n = sendto(m_socket, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    return n == static_cast<ssize_t>(packet.size());
}

bool LoadIcmpService()
{
    static std::atomic<bool> loaded{false};
    if (loaded.load())
        return true;
    if (!IcmpService::Open())
        return false;
    loaded.store(true);
    NoteServiceAvailable();
    return true;
}

IcmpHandle IcmpCreateFile()
{
    return IcmpService::Open();
}

unsigned IcmpSendEcho(IcmpService& handle, in_addr destination, std::span<const uint8_t> data,
                      const EchoOptions* options, EchoReply& reply, std::span<uint8_t> replyBuffer, int timeoutMs)
{
    return handle.SendEcho(destination, data, options, reply, replyBuffer, timeoutMs);
}

void IcmpCloseHandle(IcmpHandle& handle)
{
    handle.reset();
}

} // namespace corvane
