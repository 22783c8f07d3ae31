#include "FixtureServers.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane::test {

namespace {

sockaddr_in Loopback(uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
}

int BoundSocket(int type, uint16_t& port)
{
    int s = ::socket(AF_INET, type, 0);
    sockaddr_in a = Loopback(0);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return s;
}

bool ReadExactly(int fd, uint8_t* buf, size_t n)
{
    size_t got = 0;
    while (got < n) {
        if (!Readable(fd, 2000))
            return false;
        ssize_t r = ::recv(fd, buf + got, n - got, 0);
        if (r <= 0)
            return false;
        got += size_t(r);
    }
    return true;
}

uint16_t UnusedPort(int type)
{
    uint16_t port;
    int s = BoundSocket(type, port);
    ::close(s);
    return port;
}

} // namespace

UdpFixture::UdpFixture(Respond respond) : m_respond(std::move(respond))
{
    m_sock = BoundSocket(SOCK_DGRAM, m_port);
    uint16_t otherPort;
    m_other = BoundSocket(SOCK_DGRAM, otherPort);
    m_thread = std::thread([this] { Run(); });
}

UdpFixture::~UdpFixture()
{
    m_stop = true;
    m_thread.join();
    ::close(m_sock);
    ::close(m_other);
}

void UdpFixture::Run()
{
    while (!m_stop) {
        if (!Readable(m_sock, 50))
            continue;
        Query q;
        q.bytes.resize(4096);
        socklen_t len = sizeof q.from;
        ssize_t n = ::recvfrom(m_sock, q.bytes.data(), q.bytes.size(), 0, reinterpret_cast<sockaddr*>(&q.from), &len);
        if (n < 0)
            continue;
        q.bytes.resize(size_t(n));
        ++m_queries;
        m_respond(*this, q);
    }
}

void UdpFixture::Reply(const Query& q, const Bytes& bytes)
{
    ::sendto(m_sock, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&q.from), sizeof q.from);
}

void UdpFixture::ReplyFromOtherPort(const Query& q, const Bytes& bytes)
{
    ::sendto(m_other, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&q.from), sizeof q.from);
}

TcpFixture::TcpFixture(Session session)
    : m_server([session = std::move(session)](int fd, const std::atomic<bool>&) { session(fd); }, "127.0.0.1", 0, 4)
{
}

Bytes TcpFixture::ReadMessage(int fd)
{
    uint8_t prefix[2];
    if (!ReadExactly(fd, prefix, 2))
        return {};
    Bytes msg(size_t(prefix[0] << 8 | prefix[1]));
    if (!ReadExactly(fd, msg.data(), msg.size()))
        return {};
    return msg;
}

bool TcpFixture::SendRaw(int fd, const Bytes& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

bool TcpFixture::SendFramed(int fd, const Bytes& msg)
{
    Bytes framed{uint8_t(msg.size() >> 8), uint8_t(msg.size())};
    framed.insert(framed.end(), msg.begin(), msg.end());
    return SendRaw(fd, framed);
}

void TcpFixture::WaitForClose(int fd, int ms)
{
    uint8_t sink[512];
    while (Readable(fd, ms) && ::recv(fd, sink, sizeof sink, 0) > 0) {
    }
}

uint16_t UnusedTcpPort() { return UnusedPort(SOCK_STREAM); }

uint16_t UnusedUdpPort() { return UnusedPort(SOCK_DGRAM); }

} // namespace corvane::test
