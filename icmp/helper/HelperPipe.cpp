#include "HelperPipe.h"

#include <poll.h>
#include <pthread.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include "HelperProtocol.h"

namespace corvane::helper {
namespace {

using Clock = std::chrono::steady_clock;

// Blocks SIGPIPE for the calling thread while it lives, and swallows the one
// a write to a closed pipe raised, so the program never dies of it.
class NoSigPipe final {
public:
    NoSigPipe()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_old);
    }
    ~NoSigPipe()
    {
        if (m_raised && !m_wasPending) {
            timespec none{};
            sigtimedwait(&m_pipe, nullptr, &none);
        }
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }
    void Raised() { m_raised = true; }

private:
    sigset_t m_pipe{};
    sigset_t m_old{};
    bool m_wasPending = false;
    bool m_raised = false;
};

int MillisLeft(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 1 << 30));
}

// Reads exactly `size` bytes. 1 done, 0 end of file before any byte, -1 cut
// off, error or out of time.
int ReadExactly(int fd, uint8_t* out, size_t size, bool forever, Clock::time_point deadline, bool& timedOut)
{
    size_t got = 0;
    while (got < size) {
        pollfd p{fd, POLLIN, 0};
        int n = poll(&p, 1, forever ? -1 : MillisLeft(deadline));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            timedOut = true;
        if (n <= 0)
            return -1;
        ssize_t r = read(fd, out + got, size - got);
        if (r < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (r <= 0)
            return got == 0 && r == 0 ? 0 : -1;
        got += static_cast<size_t>(r);
    }
    return 1;
}

} // namespace

bool WriteFrame(int fd, std::span<const uint8_t> body)
{
    if (body.empty() || body.size() > kMaxFrame)
        return false;
    const std::vector<uint8_t> frame = Frame(body);
    NoSigPipe guard;
    size_t done = 0;
    while (done < frame.size()) {
        ssize_t n = write(fd, frame.data() + done, frame.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (errno == EPIPE)
                guard.Raised();
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

PipeRead ReadFrame(int fd, std::vector<uint8_t>& body, size_t maxBody, int timeoutMs)
{
    const bool forever = timeoutMs < 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    bool timedOut = false;
    uint8_t length[2];
    int r = ReadExactly(fd, length, sizeof length, forever, deadline, timedOut);
    if (r == 0)
        return PipeRead::Closed;
    if (r < 0)
        return timedOut ? PipeRead::TimedOut : PipeRead::Broken;
    const size_t size = static_cast<size_t>(length[0]) << 8 | length[1];
    if (size == 0 || size > maxBody)
        return PipeRead::Broken;
    body.resize(size);
    if (ReadExactly(fd, body.data(), size, forever, deadline, timedOut) != 1)
        return timedOut ? PipeRead::TimedOut : PipeRead::Broken;
    return PipeRead::Ok;
}

} // namespace corvane::helper
