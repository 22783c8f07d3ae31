#include "HelperPrivilege.h"

#include <linux/icmp.h>
#include <netinet/in.h>
#include <sys/capability.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <cerrno>

namespace corvane::helper {
namespace {

constexpr int kReceiveBuffer = 1 << 20;   // room for a burst of other ICMP traffic while we wait

bool HasCapability(cap_value_t cap, cap_flag_t set)
{
    cap_t caps = cap_get_proc();
    if (!caps)
        return false;
    cap_flag_value_t value = CAP_CLEAR;
    bool has = cap_get_flag(caps, cap, set, &value) == 0 && value == CAP_SET;
    cap_free(caps);
    return has;
}

void RaiseNetRaw()
{
    if (!HasCapability(CAP_NET_RAW, CAP_PERMITTED) || HasCapability(CAP_NET_RAW, CAP_EFFECTIVE))
        return;
    cap_t caps = cap_get_proc();
    if (!caps)
        return;
    const cap_value_t netRaw[] = {CAP_NET_RAW};
    if (cap_set_flag(caps, CAP_EFFECTIVE, 1, netRaw, CAP_SET) == 0)
        cap_set_proc(caps);
    cap_free(caps);
}

// Only answers and errors wake us; our own requests on loopback and redirects never.
void PrepareIcmpSocket(int s)
{
    icmp_filter filter{};
    filter.data = ~((1u << ICMP_ECHOREPLY) | (1u << ICMP_DEST_UNREACH) | (1u << ICMP_SOURCE_QUENCH) |
                    (1u << ICMP_TIME_EXCEEDED) | (1u << ICMP_PARAMETERPROB));
    setsockopt(s, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, &kReceiveBuffer, sizeof kReceiveBuffer);
}

int OpenOne(int protocol, int& error)
{
    int s = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, protocol);
    error = s < 0 ? errno : 0;
    return s;
}

bool NothingLeft()
{
    cap_t now = cap_get_proc();
    cap_t none = cap_init();
    bool empty = now && none && cap_compare(now, none) == 0;
    cap_free(now);
    cap_free(none);
    // The ambient set is part of the permitted one, so it is empty too.
    return empty && prctl(PR_GET_NO_NEW_PRIVS, 0, 0, 0, 0) == 1;
}

} // namespace

RawSockets OpenRawSockets()
{
    RaiseNetRaw();
    RawSockets s;
    s.icmp = OpenOne(IPPROTO_ICMP, s.icmpError);
    s.raw = OpenOne(IPPROTO_RAW, s.rawError);
    if (s.icmp >= 0)
        PrepareIcmpSocket(s.icmp);
    return s;
}

bool DropAllPrivileges()
{
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    if (HasCapability(CAP_SETPCAP, CAP_EFFECTIVE))   // root: the bounding set too
        for (cap_value_t c = 0; c < static_cast<cap_value_t>(cap_max_bits()); ++c)
            cap_drop_bound(c);
    cap_reset_ambient();
    cap_t none = cap_init();
    if (none) {
        cap_set_proc(none);
        cap_free(none);
    }
    return NothingLeft();
}

} // namespace corvane::helper
