#include "SocketLayer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <unistd.h>

namespace corvane {
namespace {

thread_local int t_lastError = 0;

constexpr short kErrorEvents = POLLERR | POLLHUP | POLLNVAL;

// errno → Windows Sockets number. EINTR is Winsock's WSAEINTR, the number that
// doubles as our time-out; the waits below retry an interrupted call, so it
// only surfaces from a single call the caller made itself.
constexpr std::pair<int, int> kErrnoMap[] = {
    {EINTR, WSAEINTR},
    {EBADF, WSAEBADF},
    {EACCES, WSAEACCES},
    {EPERM, WSAEACCES},
    {EFAULT, WSAEFAULT},
    {EINVAL, WSAEINVAL},
    {EMFILE, WSAEMFILE},
    {ENFILE, WSAEMFILE},
    {EWOULDBLOCK, WSAEWOULDBLOCK},
    {EAGAIN, WSAEWOULDBLOCK},
    {EINPROGRESS, WSAEINPROGRESS},
    {EALREADY, WSAEALREADY},
    {ENOTSOCK, WSAENOTSOCK},
    {EDESTADDRREQ, WSAEDESTADDRREQ},
    {EMSGSIZE, WSAEMSGSIZE},
    {EPROTOTYPE, WSAEPROTOTYPE},
    {ENOPROTOOPT, WSAENOPROTOOPT},
    {EPROTONOSUPPORT, WSAEPROTONOSUPPORT},
    {ESOCKTNOSUPPORT, WSAESOCKTNOSUPPORT},
    {EOPNOTSUPP, WSAEOPNOTSUPP},
    {EPFNOSUPPORT, WSAEPFNOSUPPORT},
    {EAFNOSUPPORT, WSAEAFNOSUPPORT},
    {EADDRINUSE, WSAEADDRINUSE},
    {EADDRNOTAVAIL, WSAEADDRNOTAVAIL},
    {ENETDOWN, WSAENETDOWN},
    {ENETUNREACH, WSAENETUNREACH},
    {ENETRESET, WSAENETRESET},
    {ECONNABORTED, WSAECONNABORTED},
    {ECONNRESET, WSAECONNRESET},
    {ENOBUFS, WSAENOBUFS},
    {ENOMEM, WSAENOBUFS},
    {EISCONN, WSAEISCONN},
    {ENOTCONN, WSAENOTCONN},
    {ESHUTDOWN, WSAESHUTDOWN},
    {EPIPE, WSAESHUTDOWN},
    {ETOOMANYREFS, WSAETOOMANYREFS},
    {ETIMEDOUT, WSAETIMEDOUT},
    {ECONNREFUSED, WSAECONNREFUSED},
    {ELOOP, WSAELOOP},
    {ENAMETOOLONG, WSAENAMETOOLONG},
    {EHOSTDOWN, WSAEHOSTDOWN},
    {EHOSTUNREACH, WSAEHOSTUNREACH},
    {ENOTEMPTY, 10066},   // WSAENOTEMPTY
    {EUSERS, 10068},      // WSAEUSERS
    {EDQUOT, 10069},      // WSAEDQUOT
    {ESTALE, 10070},      // WSAESTALE
    {EREMOTE, 10071},     // WSAEREMOTE
};

int SetError(int code)
{
    t_lastError = code;
    return SOCKET_ERROR;
}

bool Failed(int code)
{
    t_lastError = code;
    return false;
}

bool FailedFromErrno() { return Failed(SocketErrorFromErrno(errno)); }

int ClampedMs(int ms) { return std::max(ms, 0); }

using Clock = std::chrono::steady_clock;

int ElapsedMs(Clock::time_point since)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// One poll on one socket for up to ms milliseconds, restarted with the time
// left when a signal interrupts it. >0 ready (revents set), 0 time-out,
// -1 failed with the last error set.
int PollOne(SOCKET s, short events, int ms, short& revents)
{
    // poll() skips a negative descriptor and would wait out the whole time.
    if (s < 0)
        return SetError(WSAENOTSOCK);
    const auto start = Clock::now();
    ms = ClampedMs(ms);
    for (;;) {
        pollfd p{s, events, 0};
        const int r = ::poll(&p, 1, std::max(0, ms - ElapsedMs(start)));
        if (r >= 0) {
            revents = p.revents;
            return r;
        }
        if (errno != EINTR)
            return FailFromErrno();
    }
}

int ClampedSize(size_t size) { return static_cast<int>(std::min<size_t>(size, INT_MAX)); }

int Received(ssize_t n) { return n < 0 ? FailFromErrno() : static_cast<int>(n); }

ssize_t RecvFromRetrying(SOCKET s, void* buf, size_t size, int flags, sockaddr_in* from, socklen_t* fromLen)
{
    ssize_t n;
    do {
        n = ::recvfrom(s, buf, static_cast<size_t>(ClampedSize(size)), flags, reinterpret_cast<sockaddr*>(from),
                       from ? fromLen : nullptr);
    } while (n < 0 && errno == EINTR);
    return n;
}

// MSG_NOSIGNAL everywhere: a peer that closed must give an error, not SIGPIPE.
ssize_t SendRetrying(SOCKET s, const void* data, size_t length)
{
    ssize_t n;
    do {
        n = ::send(s, data, length, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
}

// The error a failed connect left on the socket, as a Windows Sockets number
// (0 = none). `fallback` when the option cannot be read.
int PendingError(SOCKET s, int fallback)
{
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
        return fallback;
    return SocketErrorFromErrno(err);
}

// The connect failed (error or hang-up on the socket): collect its error.
int ConnectFailed(SOCKET s)
{
    int err = PendingError(s, 0);
    if (err == 0) {
        char scratch[256];
        if (::recv(s, scratch, sizeof scratch, MSG_DONTWAIT) < 0)
            err = SocketErrorFromErrno(errno);
    }
    if (err == 0 || err == WSAEWOULDBLOCK)
        err = WSAENOTCONN;   // hung up without telling why
    return SetError(err);
}

} // namespace

int LastSocketError() { return t_lastError; }

void SetLastSocketError(int code) { t_lastError = code; }

int SocketErrorFromErrno(int err)
{
    if (err == 0)
        return 0;
    for (auto [from, to] : kErrnoMap)
        if (from == err)
            return to;
    return WSAEINVAL;
}

int FailFromErrno() { return SetError(SocketErrorFromErrno(errno)); }

SOCKET OpenSocket(int type, int protocol)
{
    const SOCKET s = ::socket(AF_INET, type | SOCK_CLOEXEC, protocol);
    if (s < 0) {
        FailFromErrno();
        return INVALID_SOCKET;
    }
    return s;
}

void CloseSocket(SOCKET s)
{
    if (s != INVALID_SOCKET)
        ::close(s);
}

bool SetNonBlocking(SOCKET s, bool on)
{
    const int flags = ::fcntl(s, F_GETFL);
    if (flags < 0)
        return FailedFromErrno();
    const int wanted = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    if (wanted != flags && ::fcntl(s, F_SETFL, wanted) < 0)
        return FailedFromErrno();
    return true;
}

bool ConnectWithTimeout(SOCKET s, const sockaddr_in& to, int ms)
{
    const int flags = ::fcntl(s, F_GETFL);
    if (flags < 0)
        return FailedFromErrno();
    if (!SetNonBlocking(s, true))
        return false;
    bool connected = ::connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
    if (!connected) {
        if (errno == EINPROGRESS || errno == EINTR)
            connected = WaitConnected(s, ms) > 0;
        else
            FailFromErrno();
    }
    const int error = t_lastError;
    ::fcntl(s, F_SETFL, flags);   // back to the caller's mode
    t_lastError = error;
    return connected;
}

bool SendText(SOCKET s, std::string_view text)
{
    // A peer that takes nothing for this long has failed.
    constexpr int kSendStallMs = 30000;
    if (s == INVALID_SOCKET)
        return Failed(WSAENOTSOCK);
    while (!text.empty()) {
        const ssize_t n = SendRetrying(s, text.data(), text.size());
        if (n >= 0) {
            text.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return FailedFromErrno();
        // A non-blocking socket with a full buffer: giving up now would leave
        // the peer half a request. Wait until it takes some more.
        short revents = 0;
        const int ready = PollOne(s, POLLOUT, kSendStallMs, revents);
        if (ready < 0)
            return false;
        if (ready == 0)
            return Failed(kTimedOut);
    }
    return true;
}

bool SendLine(SOCKET s, std::string_view text)
{
    constexpr size_t kMaxLine = 1023;
    std::string line(text.substr(0, kMaxLine));
    if (line.find('\n') == std::string::npos)
        line += "\r\n";
    return SendText(s, line);
}

int RecvWithTimeout(SOCKET s, void* buf, size_t size, int flags, int ms)
{
    short revents = 0;
    const int ready = PollOne(s, POLLIN, ms, revents);
    if (ready < 0)
        return SOCKET_ERROR;
    if (ready == 0)
        return SetError(kTimedOut);
    ssize_t n;
    do {
        n = ::recv(s, buf, static_cast<size_t>(ClampedSize(size)), flags);
    } while (n < 0 && errno == EINTR);
    return Received(n);
}

int RecvFromWithTimeout(SOCKET s, void* buf, size_t size, int flags, sockaddr_in* from, socklen_t* fromLen, int ms)
{
    short revents = 0;
    const int ready = PollOne(s, POLLIN, ms, revents);
    if (ready <= 0) {
        if (fromLen)
            *fromLen = 0;
        return ready < 0 ? SOCKET_ERROR : SetError(kTimedOut);
    }
    return Received(RecvFromRetrying(s, buf, size, flags, from, fromLen));
}

int RecvFromPolled(SOCKET s, void* buf, size_t size, int flags, sockaddr_in* from, socklen_t* fromLen, int ms,
                   const std::atomic<int>* stop)
{
    const int steps = ClampedMs(ms) / 1000;
    for (int i = 0; i < steps && !(stop && stop->load() != 0); ++i) {
        short revents = 0;
        const int ready = PollOne(s, POLLIN, 1000, revents);
        if (ready < 0)
            return SOCKET_ERROR;   // the wait's own error
        if (ready > 0)
            return Received(RecvFromRetrying(s, buf, size, flags, from, fromLen));
    }
    if (fromLen)
        *fromLen = 0;
    return SetError(kTimedOut);
}

int SendWithTimeout(SOCKET s, const void* data, size_t length, int ms)
{
    // One logical send of the whole length, as a blocking send would make it,
    // but never waiting past ms: a peer that stops reading cannot hold the
    // worker (and its Stop) for ever. What went out by then is the result.
    const auto start = Clock::now();
    const auto* bytes = static_cast<const char*>(data);
    length = std::min<size_t>(length, INT_MAX);
    size_t sent = 0;
    do {
        short revents = 0;
        const int ready = PollOne(s, POLLOUT, ClampedMs(ms) - ElapsedMs(start), revents);
        if (ready < 0)
            return SOCKET_ERROR;
        if (ready == 0)
            return sent > 0 ? static_cast<int>(sent) : SetError(kTimedOut);
        ssize_t n;
        do {
            n = ::send(s, bytes + sent, length - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        } while (n < 0 && errno == EINTR);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return FailFromErrno();
        sent += n > 0 ? static_cast<size_t>(n) : 0;
    } while (sent < length);
    return static_cast<int>(sent);
}

int WaitConnected(SOCKET s, int ms)
{
    constexpr int kRounds = 3;
    constexpr int kQuickFailureMs = 10;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = Clock::now();
        short revents = 0;
        const int ready = PollOne(s, POLLOUT, ms, revents);
        if (ready == 0)
            return SetError(kTimedOut);
        if (ready > 0)
            return (revents & kErrorEvents) ? ConnectFailed(s) : ready;
        // The wait itself failed. Only a quick failure without a real error
        // is worth another round.
        const int waitError = t_lastError;
        int err = PendingError(s, waitError);
        if (ElapsedMs(start) > kQuickFailureMs || (err != 0 && err != kTimedOut))
            return SetError(err != 0 ? err : waitError);
        sched_yield();
    }
    return SOCKET_ERROR;
}

std::string DottedAddress(in_addr addr)
{
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &addr, text, sizeof text);
    return text;
}

} // namespace corvane
