#pragma once
// POSIX sockets (IPv4) with Windows Sockets error numbers, so that the string
// table's error texts apply unchanged, and the waits with time-outs every
// engine builds on. A time-out is always error 10004.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <netinet/in.h>
#include <sys/socket.h>

namespace corvane {

using SOCKET = int;
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;

// Windows Sockets error numbers used across the program.
enum SocketError : int {
    WSAEINTR = 10004,        // also: our time-out
    WSAEBADF = 10009,
    WSAEACCES = 10013,
    WSAEFAULT = 10014,
    WSAEINVAL = 10022,
    WSAEMFILE = 10024,
    WSAEWOULDBLOCK = 10035,
    WSAEINPROGRESS = 10036,
    WSAEALREADY = 10037,
    WSAENOTSOCK = 10038,
    WSAEDESTADDRREQ = 10039,
    WSAEMSGSIZE = 10040,
    WSAEPROTOTYPE = 10041,
    WSAENOPROTOOPT = 10042,
    WSAEPROTONOSUPPORT = 10043,
    WSAESOCKTNOSUPPORT = 10044,
    WSAEOPNOTSUPP = 10045,
    WSAEPFNOSUPPORT = 10046,
    WSAEAFNOSUPPORT = 10047,
    WSAEADDRINUSE = 10048,
    WSAEADDRNOTAVAIL = 10049,
    WSAENETDOWN = 10050,
    WSAENETUNREACH = 10051,
    WSAENETRESET = 10052,
    WSAECONNABORTED = 10053,
    WSAECONNRESET = 10054,
    WSAENOBUFS = 10055,
    WSAEISCONN = 10056,
    WSAENOTCONN = 10057,
    WSAESHUTDOWN = 10058,
    WSAETOOMANYREFS = 10059,
    WSAETIMEDOUT = 10060,
    WSAECONNREFUSED = 10061,
    WSAELOOP = 10062,
    WSAENAMETOOLONG = 10063,
    WSAEHOSTDOWN = 10064,
    WSAEHOSTUNREACH = 10065,
    WSAHOST_NOT_FOUND = 11001,
    WSANO_DATA = 11004,
};
constexpr int kTimedOut = WSAEINTR;

// Last socket error of the calling thread (0 = none).
int LastSocketError();
void SetLastSocketError(int code);
// Maps an errno value to its Windows Sockets number; an errno without a
// counterpart maps to 10022.
int SocketErrorFromErrno(int err);
// Sets the last socket error from errno and returns SOCKET_ERROR.
int FailFromErrno();

SOCKET OpenSocket(int type, int protocol = 0);   // AF_INET; sets the last error on failure
void CloseSocket(SOCKET s);

// An open socket that is closed however its scope ends.
class ScopedSocket final {
public:
    ScopedSocket(int type, int protocol = 0) : m_sock(OpenSocket(type, protocol)) {}
    ~ScopedSocket() { CloseSocket(m_sock); }
    ScopedSocket(const ScopedSocket&) = delete;
    ScopedSocket& operator=(const ScopedSocket&) = delete;
    SOCKET Get() const { return m_sock; }

private:
    SOCKET m_sock;
};
bool SetNonBlocking(SOCKET s, bool on);

// Connects with a time-out: non-blocking connect + WaitConnected. True when connected.
bool ConnectWithTimeout(SOCKET s, const sockaddr_in& to, int ms);

// Sends all of the text, repeating partial sends; on a non-blocking socket
// it waits for room in between (error 10004 after 30 s without any).
bool SendText(SOCKET s, std::string_view text);
bool SendLine(SOCKET s, std::string_view text);
int RecvWithTimeout(SOCKET s, void* buf, size_t size, int flags, int ms);
int RecvFromWithTimeout(SOCKET s, void* buf, size_t size, int flags, sockaddr_in* from,
                        socklen_t* fromLen, int ms);
int RecvFromPolled(SOCKET s, void* buf, size_t size, int flags, sockaddr_in* from,
                   socklen_t* fromLen, int ms, const std::atomic<int>* stop);
int SendWithTimeout(SOCKET s, const void* data, size_t length, int ms);
int WaitConnected(SOCKET s, int ms);

// Dotted IPv4 text of an address in network order.
std::string DottedAddress(in_addr addr);

} // namespace corvane
