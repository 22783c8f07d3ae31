#include "TestPackets.h"

#include <arpa/inet.h>
#include <cstring>

namespace corvane::test {

std::vector<uint8_t> Ipv4(uint32_t src, uint32_t dst, const std::vector<uint8_t>& payload, uint8_t protocol,
                          const std::vector<uint8_t>& options)
{
    std::vector<uint8_t> p(20 + options.size());
    p[0] = static_cast<uint8_t>(0x40 | ((20 + options.size()) / 4));
    uint16_t total = htons(static_cast<uint16_t>(p.size() + payload.size()));
    std::memcpy(&p[2], &total, 2);
    p[8] = 64;
    p[9] = protocol;
    uint32_t s = htonl(src), d = htonl(dst);
    std::memcpy(&p[12], &s, 4);
    std::memcpy(&p[16], &d, 4);
    std::copy(options.begin(), options.end(), p.begin() + 20);
    p.insert(p.end(), payload.begin(), payload.end());
    return p;
}

std::vector<uint8_t> Icmp(uint8_t type, uint8_t code, uint16_t id, uint16_t seq, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> m{type, code, 0, 0, 0, 0, 0, 0};
    std::memcpy(&m[4], &id, 2);
    std::memcpy(&m[6], &seq, 2);
    m.insert(m.end(), data.begin(), data.end());
    return m;
}

std::vector<uint8_t> IcmpError(uint8_t type, uint8_t code, uint16_t id, uint16_t seq, uint32_t origDst)
{
    return IcmpErrorAbout(type, code, Ipv4(0xC6336401, origDst, Icmp(8, 0, id, seq)));
}

std::vector<uint8_t> IcmpErrorAbout(uint8_t type, uint8_t code, const std::vector<uint8_t>& quoted)
{
    return Icmp(type, code, 0, 0, quoted);
}

} // namespace corvane::test
