// Text-protocol sockets at their edges: a Stop that comes after the job
// closed its socket, whose number is already someone else's, and a send on a
// connection the peer has reset.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>
#include <future>
#include <thread>
#include "JobStop.h"
#include "StoppableWaits.h"
#include "TcpTestServer.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

// A Stop after the job closed its socket must not reach the socket that
// now has the same number.
TEST(JobSocket, AStopAfterTheJobClosedItsSocketLeavesANewOneWithTheNumberAlone)
{
    auto job = MakeJobSocket();
    SOCKET old = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(old, 0);
    {
        AttachedSocket attached(job, old);
    }   // detached, then closed, as a job ends
    ::close(old);
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    if (pair[0] != old) {
        ::close(pair[0]);
        ::close(pair[1]);
        GTEST_SKIP() << "the number was not reused";
    }
    job->Cancel();
    EXPECT_TRUE(job->Cancelled());
    EXPECT_EQ(::write(pair[0], "x", 1), 1) << "the new socket was shut down";
    char c = 0;
    EXPECT_EQ(::read(pair[1], &c, 1), 1);
    ::close(pair[0]);
    ::close(pair[1]);
}

// A send on a connection the peer has reset fails at once with the reset,
// instead of trying again until Stop.
TEST(SendUnlessStopped, AResetConnectionFailsAtOnce)
{
    test::TcpTestServer server([](int fd, const std::atomic<bool>&) {
        const linger abort{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }, "127.0.0.1");   // the session ends at once: the close resets
    ScopedSocket s(SOCK_STREAM);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(server.Port());
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    ASSERT_EQ(::connect(s.Get(), reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
    ASSERT_TRUE(server.WaitForConnections(1));
    std::this_thread::sleep_for(200ms);   // the reset has arrived
    const JobStop stop{MakeRunState(kRunBusy), nullptr, MakeStopFlag()};
    auto send = std::async(std::launch::async, [&] {
        const char line[] = "query\r\n";
        const int n = SendUnlessStopped(s.Get(), line, sizeof line - 1, kNoTimeLimit, stop);
        return std::make_pair(n, LastSocketError());
    });
    const bool atOnce = send.wait_for(3s) == std::future_status::ready;
    stop.flag->store(true);   // ends a send that kept trying
    const auto [n, error] = send.get();
    EXPECT_TRUE(atOnce) << "the send tried again until Stop";
    EXPECT_EQ(n, SOCKET_ERROR);
    EXPECT_EQ(error, WSAECONNRESET);
}

} // namespace
} // namespace corvane
