#include "TcpTestServer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane::test {

int ListeningSocket(const char* address, int backlog, uint16_t& port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    ::inet_pton(AF_INET, address, &a.sin_addr);
    a.sin_port = htons(port);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(s, backlog);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return s;
}

bool Readable(int fd, int ms)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

TcpTestServer::TcpTestServer(Session session, const char* address, uint16_t port, int backlog)
    : m_port(port), m_session(std::move(session))
{
    m_listen = ListeningSocket(address, backlog, m_port);
    m_thread = std::thread([this] { Run(); });
}

TcpTestServer::~TcpTestServer()
{
    m_stop = true;
    m_thread.join();
    ::close(m_listen);
}

void TcpTestServer::Run()
{
    while (!m_stop) {
        if (!Readable(m_listen, 50))
            continue;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        ++m_connections;
        m_session(fd, m_stop);
        ::close(fd);
    }
}

bool TcpTestServer::WaitForConnections(int n, std::chrono::milliseconds limit) const
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (m_connections.load() < n && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return m_connections.load() >= n;
}

} // namespace corvane::test
