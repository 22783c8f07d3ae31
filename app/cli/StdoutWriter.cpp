#include "StdoutWriter.h"

#include <cerrno>
#include <unistd.h>

namespace corvane {

StdoutWriter::StdoutWriter(int fd) : m_fd(fd), m_thread([this] { Run(); }) {}

StdoutWriter::~StdoutWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
        m_changed.notify_all();
    }
    m_thread.join();
}

void StdoutWriter::Write(std::string_view text)
{
    std::lock_guard lock(m_mutex);
    if (m_broken)
        return;
    for (char c : text)
        if (c != '\r')
            m_queue += c;
    m_changed.notify_all();
}

void StdoutWriter::Drain()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_broken || (m_queue.empty() && !m_writing); });
}

void StdoutWriter::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_closing || !m_queue.empty(); });
        if (m_queue.empty() && m_closing)
            return;
        std::string chunk;
        chunk.swap(m_queue);
        m_writing = true;
        lock.unlock();
        size_t done = 0;
        bool broken = false;
        while (done < chunk.size() && !broken) {
            const ssize_t n = ::write(m_fd, chunk.data() + done, chunk.size() - done);
            if (n > 0)
                done += size_t(n);
            else if (n < 0 && errno != EINTR)
                broken = true;   // a closed pipe: nobody reads any more
        }
        lock.lock();
        m_writing = false;
        m_broken = m_broken || broken;
        if (m_broken)
            m_queue.clear();
        m_changed.notify_all();
    }
}

} // namespace corvane
