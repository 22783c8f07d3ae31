#pragma once
// A TCP server for tests: listens on a loopback address and a port of its own
// (or the one asked for), accepts connections one after another and runs the
// session on each, on a thread of its own. Ends within about 50 ms when
// destroyed; a session sees `stopping` turn true then.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace corvane::test {

class TcpTestServer final {
public:
    using Session = std::function<void(int fd, const std::atomic<bool>& stopping)>;
    explicit TcpTestServer(Session session, const char* address = "127.0.0.1", uint16_t port = 0, int backlog = 8);
    ~TcpTestServer();
    TcpTestServer(const TcpTestServer&) = delete;
    TcpTestServer& operator=(const TcpTestServer&) = delete;

    // The port listened on; not the one asked for when that was taken.
    uint16_t Port() const { return m_port; }
    int Connections() const { return m_connections.load(); }
    // Waits (bounded) until `n` connections were accepted.
    bool WaitForConnections(int n, std::chrono::milliseconds limit = std::chrono::seconds(5)) const;

private:
    void Run();
    int m_listen = -1;
    uint16_t m_port = 0;
    Session m_session;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};

// Listens on `port` of `address` (0: a port of the system's choice), and
// sets `port` to the one it got.
int ListeningSocket(const char* address, int backlog, uint16_t& port);
// Waits up to `ms` for `fd` to have something to read.
bool Readable(int fd, int ms);

} // namespace corvane::test
