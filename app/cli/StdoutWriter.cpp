#include "StdoutWriter.h"

#include <cerrno>
#include <string>
#include <vector>
#include <poll.h>
#include <unistd.h>

namespace corvane {
namespace {

// Writes everything unless writing failed; owns nothing of the writer, so a
// writing thread that was let go never touches it. A descriptor left
// non-blocking by whoever started us is waited on, not taken for a failure.
void WriteAll(int fd, std::atomic<int>& error, const std::atomic<bool>& abandoned, std::string_view text)
{
    while (!text.empty() && error == 0 && !abandoned) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n > 0) {
            text.remove_prefix(size_t(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd room{fd, POLLOUT, 0};
            (void)::poll(&room, 1, 100);
        } else if (n < 0 && errno != EINTR) {
            error = errno;   // EPIPE: nobody reads any more
        }
    }
}

// Writers let go stay reachable here until the process ends.
std::vector<std::unique_ptr<AsyncTee>>& AbandonedWriters()
{
    static auto* writers = new std::vector<std::unique_ptr<AsyncTee>>;
    return *writers;
}

} // namespace

StdoutWriter::StdoutWriter(int fd, std::function<bool()> giveUp)
    : m_error(std::make_shared<std::atomic<int>>(0)), m_abandoned(std::make_shared<std::atomic<bool>>(false))
{
    auto stopWaiting = [error = m_error, giveUp = std::move(giveUp)] { return *error != 0 || (giveUp && giveUp()); };
    m_tee = std::make_unique<AsyncTee>(
        [fd, error = m_error, abandoned = m_abandoned](std::string_view text) {
            WriteAll(fd, *error, *abandoned, text);
        },
        kTeeCapacity, std::move(stopWaiting));
}

StdoutWriter::~StdoutWriter() = default;

void StdoutWriter::Write(std::string_view text)
{
    if (!m_tee || text.empty())
        return;
    if (text.find('\r') == std::string_view::npos) {
        m_tee->Push(text);
        return;
    }
    std::string plain;
    plain.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            plain += c;
    if (!plain.empty())
        m_tee->Push(plain);
}

bool StdoutWriter::Drain(std::chrono::milliseconds limit) { return !m_tee || m_tee->WaitDelivered(limit); }

bool StdoutWriter::Lost() const { return Broken() || *m_abandoned || (m_tee && m_tee->Lost()); }

void StdoutWriter::Abandon()
{
    if (!m_tee)
        return;
    *m_abandoned = true;
    AbandonedWriters().push_back(std::move(m_tee));   // never joined: blocked in a write nobody takes
}

} // namespace corvane
