#pragma once
// Corvane's ICMP echo service: one echo with a given TTL, TOS and IP options,
// answered with an EchoReply. It runs over a Linux ping socket (no privilege
// needed where net.ipv4.ping_group_range allows the user's group) and falls
// back to the raw-socket helper (IcmpHelper) when ping sockets are not
// permitted. Every handle has its own socket, or helper, and identifier, so
// several jobs at once never see each other's replies.
#include <netinet/in.h>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>
#include "EchoTypes.h"
#include "IcmpHelper.h"
#include "platform/SocketLayer.h"

namespace corvane {

class IcmpService final {
public:
    // Opens a ping socket, else starts the raw-socket helper. nullptr (last
    // socket error set) when neither is allowed.
    static std::unique_ptr<IcmpService> Open();
    ~IcmpService();
    IcmpService(const IcmpService&) = delete;
    IcmpService& operator=(const IcmpService&) = delete;

    // One echo. Returns 1 when an answer came (reply filled: success, or an
    // ICMP error such as 11013 with the router's address); 0 on failure with
    // the status in the last socket error (11010 when nothing came in time).
    unsigned SendEcho(in_addr destination, std::span<const uint8_t> data, const EchoOptions* options,
                      EchoReply& reply, std::span<uint8_t> replyBuffer, int timeoutMs);

    bool UsesRawSocket() const { return m_helper != nullptr; }
    // From now on an echo in progress gives up, as timed out, within
    // kStopCheckMs of this run state leaving busy (Stop on the page).
    // Without one an echo waits for its whole time-out.
    void StopWhen(RunStatePtr runState);

private:
    explicit IcmpService(SOCKET s);
    explicit IcmpService(std::unique_ptr<IcmpHelper> helper);
    // kEchoSuccess when an answer (of any status) is in `reply`.
    int Exchange(in_addr destination, std::span<const uint8_t> data, const EchoOptions* options, EchoReply& reply,
                 std::span<uint8_t> replyBuffer, int timeoutMs);
    int ExchangeThroughHelper(in_addr destination, std::span<const uint8_t> data, const EchoOptions* options,
                              EchoReply& reply, std::span<uint8_t> replyBuffer, int timeoutMs);
    int HelperAnswer(const helper::ProbeAnswer& answer, EchoReply& reply, std::span<uint8_t> replyBuffer) const;
    bool ApplyOptions(const EchoOptions* options);
    bool Send(in_addr destination, std::span<const uint8_t> data);
    int AwaitAnswer(EchoReply& reply, std::span<uint8_t> replyBuffer, int timeoutMs);
    int ReadPingReply(EchoReply& reply, std::span<uint8_t> replyBuffer);
    int ReadPingError(EchoReply& reply);
    void FinishReply(EchoReply& reply, in_addr from, int status, int64_t micros) const;
    void StoreData(EchoReply& reply, std::span<const uint8_t> data, std::span<uint8_t> replyBuffer) const;

    SOCKET m_socket = INVALID_SOCKET;
    std::unique_ptr<IcmpHelper> m_helper;
    uint16_t m_sequence = 0;
    int64_t m_sentAtMicros = 0;
    // Socket options as last set, so repeated echoes skip the system calls.
    int m_ttl = -1;
    int m_tos = 0;
    int m_pmtu = -1;
    std::vector<uint8_t> m_ipOptions;
    std::vector<uint8_t> m_recv;
    RunStatePtr m_runState;
};

constexpr int kStopCheckMs = 100;

// Whether the service can work in this process (and network namespace). A
// success is remembered; a failure is tried again next time.
bool LoadIcmpService();
// Why the service cannot work, for the user (empty while it can).
std::string IcmpServiceUnavailableReason();

// The service under its classic names.
using IcmpHandle = std::unique_ptr<IcmpService>;
IcmpHandle IcmpCreateFile();
unsigned IcmpSendEcho(IcmpService& handle, in_addr destination, std::span<const uint8_t> data,
                      const EchoOptions* options, EchoReply& reply, std::span<uint8_t> replyBuffer,
                      int timeoutMs);
void IcmpCloseHandle(IcmpHandle& handle);

// The echo status for the errno of a failed send (11002 network unreachable ...).
int EchoStatusFromSendErrno(int err);

// Microseconds of the monotonic clock.
int64_t MonotonicMicros();

} // namespace corvane
