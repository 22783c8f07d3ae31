#pragma once
// A network namespace of the test's own, for the calling thread.

namespace corvane::test {

// Moves the calling thread into a new network namespace with nothing in it
// but its loopback (up), for its lifetime; threads and processes it starts
// from then on are in there too. Whatever they send can reach no real
// network, and its ports clash with nobody's. Needs root.
class OwnNetns final {
public:
    OwnNetns();
    ~OwnNetns();
    OwnNetns(const OwnNetns&) = delete;
    OwnNetns& operator=(const OwnNetns&) = delete;
    bool Ok() const { return m_ok; }

private:
    int m_original = -1;
    bool m_ok = false;
};

} // namespace corvane::test
