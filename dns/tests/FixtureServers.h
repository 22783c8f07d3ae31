#pragma once
// Small name servers that misbehave on purpose, on 127.0.0.1 ephemeral
// ports, for what a real server will not do. Each runs its script on a
// thread of its own and stops when destroyed.
#include "TcpTestServer.h"
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>
#include <netinet/in.h>

namespace corvane::test {

using Bytes = std::vector<uint8_t>;

// Answers each UDP query through `respond`.
class UdpFixture final {
public:
    struct Query {
        Bytes bytes;
        sockaddr_in from{};
        uint16_t Id() const { return bytes.size() >= 2 ? uint16_t(bytes[0] << 8 | bytes[1]) : 0; }
    };
    using Respond = std::function<void(UdpFixture&, const Query&)>;

    explicit UdpFixture(Respond respond);
    ~UdpFixture();
    UdpFixture(const UdpFixture&) = delete;
    UdpFixture& operator=(const UdpFixture&) = delete;

    uint16_t Port() const { return m_port; }
    int QueriesSeen() const { return m_queries.load(); }
    // From the server's own address and port.
    void Reply(const Query& q, const Bytes& bytes);
    // From the same address but another port.
    void ReplyFromOtherPort(const Query& q, const Bytes& bytes);

private:
    void Run();
    int m_sock = -1;
    int m_other = -1;
    uint16_t m_port = 0;
    Respond m_respond;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_queries{0};
    std::thread m_thread;
};

// Accepts TCP connections one after another and runs `session` on each.
class TcpFixture final {
public:
    using Session = std::function<void(int fd)>;

    explicit TcpFixture(Session session);

    uint16_t Port() const { return m_server.Port(); }

    // Helpers for sessions: one length-prefixed message in (empty when none
    // arrives within two seconds), bytes out as given, or framed (false once
    // the client has gone).
    static Bytes ReadMessage(int fd);
    static bool SendRaw(int fd, const Bytes& bytes);
    static bool SendFramed(int fd, const Bytes& msg);
    // Waits until the client closes or `ms` pass.
    static void WaitForClose(int fd, int ms);

private:
    TcpTestServer m_server;
};

// A port on 127.0.0.1 where nothing listens (bound, then closed).
uint16_t UnusedTcpPort();
uint16_t UnusedUdpPort();

} // namespace corvane::test
