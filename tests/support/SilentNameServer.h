#pragma once

namespace corvane::test {

// Port 53 of the (namespace's) loopback, bound and never read: look-ups of
// names outside the hosts file hang until the resolver gives up.
class SilentNameServer final {
public:
    SilentNameServer();
    ~SilentNameServer();
    SilentNameServer(const SilentNameServer&) = delete;
    SilentNameServer& operator=(const SilentNameServer&) = delete;
    bool Bound() const { return m_bound; }

private:
    int m_sock = -1;
    bool m_bound = false;
};

} // namespace corvane::test
