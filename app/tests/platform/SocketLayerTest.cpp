// The socket waits against real loopback sockets: silent peers, refused
// connects, closed peers and the stop flag.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <thread>
#include <unistd.h>

#include "platform/Messages.h"
#include "platform/SocketLayer.h"

namespace corvane {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Time-outs are checked against a generous bound only: a loaded machine may
// be slow, but a wait that ignores its time-out takes far longer.
constexpr auto kGenerous = milliseconds(3000);

milliseconds Since(Clock::time_point start)
{
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// A socket closed at the end of the test.
class Socket final {
public:
    explicit Socket(SOCKET s = INVALID_SOCKET) : m_s(s) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() { CloseSocket(m_s); }
    SOCKET get() const { return m_s; }
    void reset(SOCKET s = INVALID_SOCKET)
    {
        CloseSocket(m_s);
        m_s = s;
    }

private:
    SOCKET m_s;
};

sockaddr_in Loopback(uint16_t port = 0)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

sockaddr_in LocalAddress(SOCKET s)
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    return a;
}

SOCKET BoundSocket(int type)
{
    SOCKET s = OpenSocket(type);
    const sockaddr_in any = Loopback();
    if (s == INVALID_SOCKET || bind(s, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0)
        ADD_FAILURE() << "cannot bind a loopback socket: " << errno;
    return s;
}

bool IsBlocking(SOCKET s) { return (fcntl(s, F_GETFL) & O_NONBLOCK) == 0; }

// A TCP connection on loopback whose server side says nothing unless asked.
class TcpPair : public testing::Test {
protected:
    void SetUp() override
    {
        m_listener.reset(BoundSocket(SOCK_STREAM));
        ASSERT_EQ(listen(m_listener.get(), 4), 0);
        m_client.reset(OpenSocket(SOCK_STREAM));
        ASSERT_TRUE(ConnectWithTimeout(m_client.get(), LocalAddress(m_listener.get()), 2000));
        m_server.reset(accept(m_listener.get(), nullptr, nullptr));
        ASSERT_NE(m_server.get(), INVALID_SOCKET);
    }

    std::string ReadAll(size_t expected)
    {
        std::string got;
        char buf[4096];
        while (got.size() < expected) {
            const int n = RecvWithTimeout(m_server.get(), buf, sizeof buf, 0, 2000);
            if (n <= 0)
                break;
            got.append(buf, static_cast<size_t>(n));
        }
        return got;
    }

    Socket m_listener, m_client, m_server;
};

TEST_F(TcpPair, RecvFromSilentPeerTimesOut)
{
    char buf[16];
    SetLastSocketError(0);
    const auto start = Clock::now();
    EXPECT_EQ(RecvWithTimeout(m_client.get(), buf, sizeof buf, 0, 300), SOCKET_ERROR);
    EXPECT_EQ(LastSocketError(), 10004);
    EXPECT_EQ(ErrorText(LastSocketError()), "Timed out");
    EXPECT_GE(Since(start), milliseconds(250));
    EXPECT_LT(Since(start), kGenerous);
}

TEST_F(TcpPair, RecvReturnsWhatArrived)
{
    ASSERT_EQ(send(m_server.get(), "hello", 5, 0), 5);
    char buf[16];
    EXPECT_EQ(RecvWithTimeout(m_client.get(), buf, sizeof buf, 0, 2000), 5);
    EXPECT_EQ(std::string(buf, 5), "hello");
}

TEST_F(TcpPair, RecvSeesTheEndOfTheConnection)
{
    m_server.reset();
    char buf[16];
    EXPECT_EQ(RecvWithTimeout(m_client.get(), buf, sizeof buf, 0, 2000), 0);
}

TEST_F(TcpPair, ConnectLeavesTheSocketBlocking) { EXPECT_TRUE(IsBlocking(m_client.get())); }

TEST_F(TcpPair, SendLineEndsLinesOnlyWhenTheyHaveNone)
{
    struct Case {
        std::string text, sent;
    };
    const std::string longLine(1500, 'x');
    const Case cases[] = {
        {"QUIT", "QUIT\r\n"},
        {"", "\r\n"},
        {"two\nlines", "two\nlines"},
        {"already\r\n", "already\r\n"},
        {"lf in the middle\nthen more", "lf in the middle\nthen more"},
        {longLine, std::string(1023, 'x') + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        ASSERT_TRUE(SendLine(m_client.get(), c.text));
        EXPECT_EQ(ReadAll(c.sent.size()), c.sent);
    }
}

// A blocking send on Linux waits until it has taken everything, so partial
// sends are forced here: a non-blocking sender with small buffers on both
// ends, and a reader that takes little at a time.
TEST(SendText, RepeatsPartialSendsUntilASlowReaderHasEverything)
{
    const int small = 4096;
    Socket listener(OpenSocket(SOCK_STREAM));
    setsockopt(listener.get(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);   // inherited by the accepted socket
    const sockaddr_in any = Loopback();
    ASSERT_EQ(bind(listener.get(), reinterpret_cast<const sockaddr*>(&any), sizeof any), 0);
    ASSERT_EQ(listen(listener.get(), 1), 0);
    Socket client(OpenSocket(SOCK_STREAM));
    setsockopt(client.get(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    ASSERT_TRUE(ConnectWithTimeout(client.get(), LocalAddress(listener.get()), 2000));
    Socket server(accept(listener.get(), nullptr, nullptr));
    ASSERT_NE(server.get(), INVALID_SOCKET);
    ASSERT_TRUE(SetNonBlocking(client.get(), true));

    std::string text(256 << 10, '\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>('a' + i % 26);
    // The set-up really cuts sends short: one plain send takes only part.
    const ssize_t first = send(client.get(), text.data(), text.size(), MSG_NOSIGNAL);
    ASSERT_GT(first, 0);
    ASSERT_LT(static_cast<size_t>(first), text.size() / 4);

    std::string got;
    std::thread reader([&] {
        char buf[1024];
        while (got.size() < text.size()) {
            const int n = RecvWithTimeout(server.get(), buf, sizeof buf, 0, 2000);
            if (n <= 0)
                break;
            got.append(buf, static_cast<size_t>(n));
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    });
    EXPECT_TRUE(SendText(client.get(), std::string_view(text).substr(static_cast<size_t>(first))));
    reader.join();
    EXPECT_EQ(got.size(), text.size());
    EXPECT_TRUE(got == text) << "bytes lost, repeated or out of order";
}

TEST_F(TcpPair, SendTextToClosedPeerFailsWithoutSigpipe)
{
    // Reset the connection from the server side; the default SIGPIPE action
    // would end this test program if a send raised it.
    const linger abortive{1, 0};
    setsockopt(m_server.get(), SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    m_server.reset();
    const std::string chunk(65536, 'z');
    bool failed = false;
    for (int i = 0; i < 50 && !failed; ++i)
        failed = !SendText(m_client.get(), chunk);
    ASSERT_TRUE(failed);
    EXPECT_TRUE(LastSocketError() == 10054 || LastSocketError() == 10058) << LastSocketError();
    EXPECT_TRUE(HasMessage(LastSocketError()));
}

// No socket at all fails at once: poll() would skip it and wait out the time.
TEST(SocketWaits, NoSocketFailsAtOnceInsteadOfWaiting)
{
    char byte = 0;
    EXPECT_EQ(SendWithTimeout(INVALID_SOCKET, &byte, 1, 60000), SOCKET_ERROR);
    EXPECT_EQ(LastSocketError(), WSAENOTSOCK);
    EXPECT_EQ(RecvWithTimeout(INVALID_SOCKET, &byte, 1, 0, 60000), SOCKET_ERROR);
    EXPECT_EQ(LastSocketError(), WSAENOTSOCK);
}

TEST_F(TcpPair, SendWithTimeoutToPeerThatNeverReads)
{
    const char data[] = "abc";
    EXPECT_EQ(SendWithTimeout(m_client.get(), data, 3, 1000), 3);
    // Fill every buffer between the two ends, then a send must wait and time out.
    ASSERT_TRUE(SetNonBlocking(m_client.get(), true));
    const std::string chunk(65536, 'f');
    for (int i = 0; i < 4096 && send(m_client.get(), chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0; ++i) {
    }
    ASSERT_TRUE(SetNonBlocking(m_client.get(), false));
    const auto start = Clock::now();
    EXPECT_EQ(SendWithTimeout(m_client.get(), data, 3, 300), SOCKET_ERROR);
    EXPECT_EQ(LastSocketError(), 10004);
    EXPECT_LT(Since(start), kGenerous);
}

TEST_F(TcpPair, SendWithTimeoutSendsEverythingToAReadingPeer)
{
    const std::string big(4 << 20, 'r');
    std::string got;
    std::thread reader([&] { got = ReadAll(big.size()); });
    EXPECT_EQ(SendWithTimeout(m_client.get(), big.data(), big.size(), 10000), static_cast<int>(big.size()));
    reader.join();
    EXPECT_EQ(got.size(), big.size());
}

TEST_F(TcpPair, SendWithTimeoutStopsAtTheTimeOutWithWhatWentOut)
{
    const std::string big(16 << 20, 'b');   // far more than the socket buffers hold
    const auto start = Clock::now();
    const int sent = SendWithTimeout(m_client.get(), big.data(), big.size(), 300);
    EXPECT_GT(sent, 0);
    EXPECT_LT(sent, static_cast<int>(big.size()));
    EXPECT_LT(Since(start), kGenerous);
}

// ---- datagrams ---------------------------------------------------------------

class UdpPair : public testing::Test {
protected:
    void SetUp() override
    {
        m_receiver.reset(BoundSocket(SOCK_DGRAM));
        m_sender.reset(BoundSocket(SOCK_DGRAM));
    }

    void SendDatagram(std::string_view text)
    {
        const sockaddr_in to = LocalAddress(m_receiver.get());
        ASSERT_EQ(sendto(m_sender.get(), text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                         sizeof to),
                  static_cast<ssize_t>(text.size()));
    }

    Socket m_receiver, m_sender;
    char m_buf[64] = {};
    sockaddr_in m_from{};
    socklen_t m_fromLen = sizeof m_from;
};

TEST_F(UdpPair, RecvFromSilentPeerTimesOutAndClearsFromLength)
{
    const auto start = Clock::now();
    EXPECT_EQ(RecvFromWithTimeout(m_receiver.get(), m_buf, sizeof m_buf, 0, &m_from, &m_fromLen, 300),
              SOCKET_ERROR);
    EXPECT_EQ(LastSocketError(), 10004);
    EXPECT_EQ(m_fromLen, 0u);
    EXPECT_LT(Since(start), kGenerous);
}

TEST_F(UdpPair, RecvFromReportsTheSender)
{
    SendDatagram("ping");
    EXPECT_EQ(RecvFromWithTimeout(m_receiver.get(), m_buf, sizeof m_buf, 0, &m_from, &m_fromLen, 2000), 4);
    EXPECT_EQ(std::string(m_buf, 4), "ping");
    EXPECT_EQ(m_fromLen, sizeof m_from);
    EXPECT_EQ(m_from.sin_port, LocalAddress(m_sender.get()).sin_port);
}

TEST_F(UdpPair, PolledWithLessThanASecondDoesNotWait)
{
    SendDatagram("waiting");   // even a datagram at hand is not read without a step
    const auto start = Clock::now();
    EXPECT_EQ(RecvFromPolled(m_receiver.get(), m_buf, sizeof m_buf, 0, &m_from, &m_fromLen, 999, nullptr),
              SOCKET_ERROR);
    EXPECT_EQ(LastSocketError(), 10004);
    EXPECT_EQ(m_fromLen, 0u);
    EXPECT_LT(Since(start), milliseconds(500));
}

TEST_F(UdpPair, PolledReadsADatagram)
{
    SendDatagram("echo");
    std::atomic<int> stop{0};
    EXPECT_EQ(RecvFromPolled(m_receiver.get(), m_buf, sizeof m_buf, 0, &m_from, &m_fromLen, 2000, &stop), 4);
    EXPECT_EQ(std::string(m_buf, 4), "echo");
}

TEST_F(UdpPair, PolledStopsSoonAfterTheStopFlag)
{
    std::atomic<int> stop{0};
    std::thread stopper([&] {
        std::this_thread::sleep_for(milliseconds(200));
        stop = 2;
    });
    const auto start = Clock::now();
    EXPECT_EQ(RecvFromPolled(m_receiver.get(), m_buf, sizeof m_buf, 0, &m_from, &m_fromLen, 60000, &stop),
              SOCKET_ERROR);
    stopper.join();
    EXPECT_EQ(LastSocketError(), 10004);
    EXPECT_EQ(m_fromLen, 0u);
    EXPECT_LT(Since(start), kGenerous);
}

TEST_F(UdpPair, PolledWithStopAlreadySetDoesNotWait)
{
    std::atomic<int> stop{1};
    const auto start = Clock::now();
    EXPECT_EQ(RecvFromPolled(m_receiver.get(), m_buf, sizeof m_buf, 0, &m_from, &m_fromLen, 5000, &stop),
              SOCKET_ERROR);
    EXPECT_LT(Since(start), milliseconds(500));
}

TEST_F(UdpPair, PolledOnAClosedSocketFails)
{
    const SOCKET dead = OpenSocket(SOCK_DGRAM);
    CloseSocket(dead);
    EXPECT_EQ(RecvFromPolled(dead, m_buf, sizeof m_buf, 0, &m_from, &m_fromLen, 2000, nullptr), SOCKET_ERROR);
    EXPECT_EQ(LastSocketError(), 10009);
}

// ---- connecting ----------------------------------------------------------------

// A loopback port that refuses: bound (so nobody else takes it) but not listening.
class RefusedPort : public testing::Test {
protected:
    void SetUp() override { m_bound.reset(BoundSocket(SOCK_STREAM)); }
    sockaddr_in Address() const { return LocalAddress(m_bound.get()); }
    Socket m_bound;
};

TEST_F(RefusedPort, ConnectWithTimeoutReportsRefused)
{
    Socket s(OpenSocket(SOCK_STREAM));
    EXPECT_FALSE(ConnectWithTimeout(s.get(), Address(), 2000));
    EXPECT_EQ(LastSocketError(), 10061);
    EXPECT_EQ(ErrorText(LastSocketError()), "Connection Refused");
    EXPECT_TRUE(IsBlocking(s.get()));
}

TEST_F(RefusedPort, WaitConnectedCollectsThePendingError)
{
    Socket s(OpenSocket(SOCK_STREAM));
    ASSERT_TRUE(SetNonBlocking(s.get(), true));
    const sockaddr_in to = Address();
    const int rc = connect(s.get(), reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (rc != 0 && errno != EINPROGRESS)
        GTEST_SKIP() << "connect failed at once: " << errno;
    EXPECT_EQ(WaitConnected(s.get(), 2000), SOCKET_ERROR);
    EXPECT_EQ(LastSocketError(), 10061);
}

TEST(WaitConnected, TimesOutWhenTheListenerNeverAnswers)
{
    // A listener whose accept queue is full drops further connection requests,
    // so the next connect stays pending.
    Socket listener(BoundSocket(SOCK_STREAM));
    ASSERT_EQ(listen(listener.get(), 0), 0);
    const sockaddr_in to = LocalAddress(listener.get());
    std::vector<std::unique_ptr<Socket>> filling;
    for (int i = 0; i < 4; ++i) {
        filling.push_back(std::make_unique<Socket>(OpenSocket(SOCK_STREAM)));
        if (!ConnectWithTimeout(filling.back()->get(), to, 300)) {
            EXPECT_EQ(LastSocketError(), 10004);
            SUCCEED() << "queue full after " << i << " connections";
            return;
        }
    }
    GTEST_SKIP() << "the kernel kept accepting connections into a full queue";
}

TEST(ConnectWithTimeout, ConnectsAndRestoresBlockingMode)
{
    Socket listener(BoundSocket(SOCK_STREAM));
    ASSERT_EQ(listen(listener.get(), 1), 0);
    Socket s(OpenSocket(SOCK_STREAM));
    ASSERT_TRUE(ConnectWithTimeout(s.get(), LocalAddress(listener.get()), 2000));
    EXPECT_TRUE(IsBlocking(s.get()));
}

// ---- errors --------------------------------------------------------------------

TEST(SocketErrors, ErrnoMapping)
{
    const std::pair<int, int> cases[] = {
        {0, 0},
        {ETIMEDOUT, 10060},
        {ECONNREFUSED, 10061},
        {EHOSTUNREACH, 10065},
        {ENETUNREACH, 10051},
        {ECONNRESET, 10054},
        {EAGAIN, 10035},
        {EWOULDBLOCK, 10035},
        {EINPROGRESS, 10036},
        {EACCES, 10013},
        {EPERM, 10013},
        {EMFILE, 10024},
        {EBADF, 10009},
        {ENOTSOCK, 10038},
        {EMSGSIZE, 10040},
        {EADDRINUSE, 10048},
        {EADDRNOTAVAIL, 10049},
        {ENOBUFS, 10055},
        {ENOTCONN, 10057},
        {EISCONN, 10056},
        {ECONNABORTED, 10053},
        {ENETDOWN, 10050},
        {EPIPE, 10058},
        {ENOENT, 10022},   // no counterpart
        {EIO, 10022},
    };
    for (auto [err, code] : cases)
        EXPECT_EQ(SocketErrorFromErrno(err), code) << "errno " << err;
}

// Whatever errno a call fails with, the user sees a text, not a bare number.
TEST(SocketErrors, EveryMappedErrnoHasAText)
{
    for (int err = 1; err < 134; ++err) {
        const int code = SocketErrorFromErrno(err);
        EXPECT_TRUE(HasMessage(code)) << "errno " << err << " maps to " << code;
    }
}

TEST(SocketErrors, LastErrorBelongsToItsThread)
{
    SetLastSocketError(10061);
    int seenByOther = -1;
    std::thread([&] { seenByOther = LastSocketError(); }).join();
    EXPECT_EQ(seenByOther, 0);
    EXPECT_EQ(LastSocketError(), 10061);
}

TEST(SocketErrors, FailFromErrnoMapsAndReturnsSocketError)
{
    errno = ECONNRESET;
    EXPECT_EQ(FailFromErrno(), SOCKET_ERROR);
    EXPECT_EQ(LastSocketError(), 10054);
}

TEST(SocketErrors, SendTextOnInvalidSocket)
{
    EXPECT_FALSE(SendText(INVALID_SOCKET, "x"));
    EXPECT_EQ(LastSocketError(), 10038);
}

TEST(DottedAddress, NetworkOrder)
{
    in_addr a{};
    a.s_addr = htonl(0x7F000102);
    EXPECT_EQ(DottedAddress(a), "127.0.1.2");
}

} // namespace
} // namespace corvane
