#include "StoppableWaits.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

namespace corvane {
namespace {

using Clock = std::chrono::steady_clock;

// The slices of one wait of ms milliseconds (or without limit).
class WaitClock final {
public:
    explicit WaitClock(int ms) : m_limited(ms >= 0), m_deadline(Clock::now() + std::chrono::milliseconds(ms)) {}
    // The next slice, 0 when the time is up.
    int NextSlice() const
    {
        if (!m_limited)
            return kWaitSliceMs;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now()).count();
        return static_cast<int>(std::clamp<long long>(left, 0, kWaitSliceMs));
    }

private:
    bool m_limited;
    Clock::time_point m_deadline;
};

int TimedOut()
{
    SetLastSocketError(kTimedOut);
    return SOCKET_ERROR;
}

} // namespace

bool WaitConnectedUnlessStopped(SOCKET s, int ms, const JobStop& stop)
{
    for (WaitClock clock(ms);;) {
        const int slice = clock.NextSlice();
        if (slice == 0 || stop.Requested()) {
            TimedOut();
            return false;
        }
        if (WaitConnected(s, slice) > 0)
            return true;
        if (LastSocketError() != kTimedOut)
            return false;
    }
}

bool ConnectUnlessStopped(SOCKET s, const sockaddr_in& to, int ms, const JobStop& stop)
{
    if (stop.Requested()) {
        TimedOut();
        return false;
    }
    const int flags = ::fcntl(s, F_GETFL);
    if (flags < 0) {
        FailFromErrno();
        return false;
    }
    if (!SetNonBlocking(s, true))
        return false;
    bool connected = ::connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
    if (!connected && errno != EINPROGRESS && errno != EINTR) {
        FailFromErrno();
    } else if (!connected) {
        connected = WaitConnectedUnlessStopped(s, ms, stop);
    }
    const int error = LastSocketError();
    ::fcntl(s, F_SETFL, flags);
    SetLastSocketError(error);
    return connected;
}

int RecvUnlessStopped(SOCKET s, void* buf, size_t size, int ms, const JobStop& stop)
{
    for (WaitClock clock(ms);;) {
        const int slice = clock.NextSlice();
        if (slice == 0 || stop.Requested())
            return TimedOut();
        const int n = RecvWithTimeout(s, buf, size, 0, slice);
        if (n >= 0 || LastSocketError() != kTimedOut)
            return n;
    }
}

bool WaitReadyUnlessStopped(SOCKET s, bool forWrite, int ms, const JobStop& stop)
{
    for (WaitClock clock(ms);;) {
        const int slice = clock.NextSlice();
        if (slice == 0 || stop.Requested()) {
            TimedOut();
            return false;
        }
        pollfd p{s, short(forWrite ? POLLOUT : POLLIN), 0};
        const int n = ::poll(&p, 1, slice);
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR) {
            FailFromErrno();
            return false;
        }
    }
}

int SendUnlessStopped(SOCKET s, const void* data, size_t length, int ms, const JobStop& stop)
{
    const auto* bytes = static_cast<const char*>(data);
    size_t sent = 0;
    for (WaitClock clock(ms); sent < length;) {
        const int slice = clock.NextSlice();
        if (slice == 0 || stop.Requested())
            break;
        const int n = SendWithTimeout(s, bytes + sent, length - sent, slice);
        if (n < 0 && LastSocketError() != kTimedOut)
            return SOCKET_ERROR;
        sent += n > 0 ? size_t(n) : 0;
    }
    if (sent == 0 && length > 0)
        return TimedOut();
    return static_cast<int>(sent);
}

} // namespace corvane
