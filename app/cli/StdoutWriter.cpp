#include "StdoutWriter.h"

#include <cerrno>
#include <string>
#include <vector>
#include <unistd.h>

namespace corvane {
namespace {

// Writes everything unless the reader has gone; owns nothing of the writer,
// so a writing thread that was let go never touches it.
void WriteAll(int fd, std::atomic<bool>& broken, const std::atomic<bool>& abandoned, std::string_view text)
{
    while (!text.empty() && !broken && !abandoned) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n > 0)
            text.remove_prefix(size_t(n));
        else if (n < 0 && errno != EINTR)
            broken = true;   // a closed pipe: nobody reads any more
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
    : m_broken(std::make_shared<std::atomic<bool>>(false)), m_abandoned(std::make_shared<std::atomic<bool>>(false))
{
    auto stopWaiting = [broken = m_broken, giveUp = std::move(giveUp)] { return *broken || (giveUp && giveUp()); };
    m_tee = std::make_unique<AsyncTee>(
        [fd, broken = m_broken, abandoned = m_abandoned](std::string_view text) {
            WriteAll(fd, *broken, *abandoned, text);
        },
        kTeeCapacity, std::move(stopWaiting));
}

StdoutWriter::~StdoutWriter() = default;

void StdoutWriter::Write(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            plain += c;
    if (!plain.empty() && m_tee)
        m_tee->Push(plain);
}

bool StdoutWriter::Drain(std::chrono::milliseconds limit) { return !m_tee || m_tee->WaitDelivered(limit); }

bool StdoutWriter::Lost() const { return *m_broken || *m_abandoned || (m_tee && m_tee->Lost()); }

void StdoutWriter::Abandon()
{
    if (!m_tee)
        return;
    *m_abandoned = true;
    AbandonedWriters().push_back(std::move(m_tee));   // never joined: blocked in a write nobody takes
}

} // namespace corvane
