#pragma once
// Where the web peer runs (tests/peers/web): inside its namespace the names
// *.web.test answer from its hosts file.
#include <cstdlib>

namespace corvane::test {

inline bool InWebNamespace() { return std::getenv("CORVANE_WEB_NETNS") != nullptr; }

constexpr const char* kPeerAddr = "127.0.52.1";      // nginx and inetd's time service
constexpr const char* kRefusingAddr = "127.0.52.2";  // nothing listens here
constexpr const char* kPagesAddr = "127.0.52.11";    // servers of the page tests
// Servers on port 37 each take an address of their own (127.0.52.20 and up),
// as ctest may run the cases side by side.

} // namespace corvane::test
