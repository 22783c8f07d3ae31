#pragma once
// A misbehaving SNMP agent for the tests: a UDP socket on a loopback address
// that hands each request to a script, which answers with datagrams of its
// choice, from its own port or from a second socket (a wrong source port),
// or with nothing at all.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace corvane::test {

struct FakeReply {
    std::vector<uint8_t> bytes;
    bool fromOtherPort = false;
};

class FakeAgent final {
public:
    using Script = std::function<std::vector<FakeReply>(const std::vector<uint8_t>& request)>;
    FakeAgent(const std::string& address, Script script);
    ~FakeAgent();
    uint16_t Port() const { return m_port; }
    int Requests() const { return m_requests.load(); }

private:
    void Serve();
    int m_sock = -1;
    int m_other = -1;
    uint16_t m_port = 0;
    Script m_script;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

// The request's ID and its first binding's identifier bytes (test-side parse
// of what our builder wrote: all lengths short).
struct ParsedRequest {
    uint8_t tag = 0;
    uint8_t id = 0;
    std::vector<uint8_t> oid;
};
ParsedRequest ParseRequest(const std::vector<uint8_t>& request);

} // namespace corvane::test
