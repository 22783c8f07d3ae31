#include "JobStop.h"

#include <sys/socket.h>

namespace corvane {

void JobSocket::Attach(SOCKET s)
{
    std::lock_guard lock(m_mutex);
    m_sock = s;
    if (m_cancelled && s != INVALID_SOCKET)
        ::shutdown(s, SHUT_RDWR);
}

void JobSocket::Detach()
{
    std::lock_guard lock(m_mutex);
    m_sock = INVALID_SOCKET;
}

void JobSocket::Cancel()
{
    std::lock_guard lock(m_mutex);
    m_cancelled = true;
    if (m_sock != INVALID_SOCKET)
        ::shutdown(m_sock, SHUT_RDWR);
}

bool JobSocket::Cancelled() const
{
    std::lock_guard lock(m_mutex);
    return m_cancelled;
}

AttachedSocket::AttachedSocket(const JobSocketPtr& job, SOCKET s) : m_job(job)
{
    if (m_job)
        m_job->Attach(s);
}

AttachedSocket::~AttachedSocket()
{
    if (m_job)
        m_job->Detach();
}

} // namespace corvane
