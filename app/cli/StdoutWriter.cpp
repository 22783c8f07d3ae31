#include "StdoutWriter.h"

#include <cerrno>
#include <chrono>
#include <string>
#include <unistd.h>

namespace corvane {

StdoutWriter::StdoutWriter(int fd) : m_fd(fd), m_tee([this](std::string_view text) { WriteAll(text); }) {}

void StdoutWriter::Write(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            plain += c;
    if (!plain.empty())
        m_tee.Push(plain);
}

void StdoutWriter::Drain() { m_tee.WaitDelivered(std::chrono::hours(24)); }

void StdoutWriter::WriteAll(std::string_view text)
{
    while (!text.empty() && !m_broken) {
        const ssize_t n = ::write(m_fd, text.data(), text.size());
        if (n > 0)
            text.remove_prefix(size_t(n));
        else if (n < 0 && errno != EINTR)
            m_broken = true;   // a closed pipe: nobody reads any more
    }
}

} // namespace corvane
