#include "SilentNameServer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane::test {

SilentNameServer::SilentNameServer()
{
    m_sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(53);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_bound = m_sock >= 0 && ::bind(m_sock, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
}

SilentNameServer::~SilentNameServer()
{
    if (m_sock >= 0)
        ::close(m_sock);
}

} // namespace corvane::test
