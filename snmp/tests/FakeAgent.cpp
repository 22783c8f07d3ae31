#include "FakeAgent.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane::test {
namespace {

int BoundSocket(const std::string& address)
{
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    inet_pton(AF_INET, address.c_str(), &at.sin_addr);
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0)
        throw std::runtime_error("cannot bind a UDP socket on " + address);
    return s;
}

} // namespace

FakeAgent::FakeAgent(const std::string& address, Script script) : m_script(std::move(script))
{
    m_sock = BoundSocket(address);
    m_other = BoundSocket(address);
    sockaddr_in at{};
    socklen_t len = sizeof at;
    ::getsockname(m_sock, reinterpret_cast<sockaddr*>(&at), &len);
    m_port = ntohs(at.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

FakeAgent::~FakeAgent()
{
    m_stop = true;
    m_thread.join();
    ::close(m_sock);
    ::close(m_other);
}

void FakeAgent::Serve()
{
    while (!m_stop) {
        pollfd p{m_sock, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        uint8_t buffer[2048];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(m_sock, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0)
            continue;
        ++m_requests;
        for (const FakeReply& r : m_script(std::vector<uint8_t>(buffer, buffer + n)))
            ::sendto(r.fromOtherPort ? m_other : m_sock, r.bytes.data(), r.bytes.size(), 0,
                     reinterpret_cast<sockaddr*>(&from), len);
    }
}

ParsedRequest ParseRequest(const std::vector<uint8_t>& q)
{
    // 30 L 02 01 00 04 n <community> PDU L 02 01 id 02 01 00 02 01 00 30 L 30 L 06 L <oid>
    ParsedRequest p;
    if (q.size() < 7)
        return p;
    size_t at = 5;
    at += 2 + q[6];
    if (at + 2 + 3 + 6 + 2 + 2 + 2 > q.size())
        return p;
    p.tag = q[at];
    p.id = q[at + 4];
    at += 2 + 9 + 2 + 2;
    const size_t len = q[at + 1];
    if (at + 2 + len <= q.size())
        p.oid.assign(q.begin() + long(at + 2), q.begin() + long(at + 2 + len));
    return p;
}

} // namespace corvane::test
