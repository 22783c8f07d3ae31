#pragma once
// One probe at a time on the helper's raw sockets: send the echo request the
// request describes, wait for what answers it, and tell the program.
#include <chrono>
#include <cstdint>
#include <vector>
#include "HelperPrivilege.h"
#include "HelperProtocol.h"
#include "RateLimiter.h"

namespace corvane::helper {

class ProbeRunner final {
public:
    // `parentFd` is the request pipe: when the program closes it during a
    // wait, the probe ends at once and ParentGone() says so.
    ProbeRunner(const RawSockets& sockets, int parentFd);
    ProbeAnswer Run(const ProbeRequest& request);
    bool ParentGone() const { return m_parentGone; }

private:
    bool PauseForRate();
    void Drain();
    int Send(const ProbeRequest& request, uint16_t sequence);
    bool ApplyKernelHeaderOptions(const ProbeRequest& request);   // TTL, TOS and DF of the raw ICMP socket
    ProbeAnswer Await(uint16_t sequence, int64_t deadlineMicros);
    bool ReadOne(uint16_t sequence, ProbeAnswer& answer);

    RawSockets m_sockets;
    int m_parentFd;
    bool m_parentGone = false;
    uint16_t m_identifier;
    uint16_t m_sequence;
    uint8_t m_defaultTtl;
    int64_t m_sentAtMicros = 0;
    RateLimiter m_rate;
    std::vector<uint8_t> m_buffer;
    // Socket options as last set, so repeated probes skip the system calls.
    int m_ttl = -1;
    int m_tos = 0;
    int m_pmtu = -1;
};

} // namespace corvane::helper
