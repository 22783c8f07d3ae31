#include "ScanRangeText.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace corvane {
namespace {

std::vector<long long> Numbers(const std::string& text)
{
    std::vector<long long> numbers;
    size_t at = 0;
    while (numbers.size() < 4) {
        const size_t dot = text.find('.', at);
        const std::string part = text.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
        numbers.push_back(std::strtoll(part.c_str(), nullptr, 10));
        if (dot == std::string::npos)
            break;
        at = dot + 1;
    }
    return numbers;
}

unsigned Octet(long long v) { return unsigned(std::clamp<long long>(v, 0, 255)); }

} // namespace

TypedRange ParseTypedRange(const std::string& start, const std::string& end)
{
    TypedRange t;
    const std::vector<long long> s = Numbers(start);
    for (size_t i = 0; i < s.size(); ++i)
        t.start[i] = s[i];
    const std::vector<long long> e = Numbers(end);
    if (e.size() >= 2) {
        t.endC = e[e.size() - 2];
        t.endD = e.back();
    } else {
        t.endC = t.start[2];
        t.endD = e.empty() ? 0 : e.back();
    }
    return t;
}

bool RangeInOrder(const TypedRange& t) { return !(t.endC < t.start[2] || t.endD < t.start[3]); }

ScanRange ClampedRange(const TypedRange& t)
{
    ScanRange r;
    for (int i = 0; i < 4; ++i)
        r.start[i] = Octet(t.start[i]);
    r.endC = Octet(t.endC);
    r.endD = Octet(t.endD);
    return r;
}

std::string StartText(const ScanRange& r)
{
    return std::to_string(r.start[0]) + "." + std::to_string(r.start[1]) + "." + std::to_string(r.start[2]) + "." +
           std::to_string(r.start[3]);
}

std::string EndText(const ScanRange& r) { return std::to_string(r.endC) + "." + std::to_string(r.endD); }

ScanRange DefaultScanRange()
{
    uint32_t own = INADDR_LOOPBACK;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) == 0) {
        for (const ifaddrs* i = list; i; i = i->ifa_next) {
            if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || (i->ifa_flags & IFF_LOOPBACK))
                continue;
            own = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
            break;
        }
        ::freeifaddrs(list);
    }
    ScanRange r;
    r.start[0] = own >> 24;
    r.start[1] = (own >> 16) & 0xff;
    r.start[2] = (own >> 8) & 0xff;
    r.start[3] = 1;
    r.endC = r.start[2];
    r.endD = 254;
    return r;
}

} // namespace corvane
