#pragma once
// Directory servers of our own for the LDAP tests: each listens on TCP 389
// of a loopback address of its own in 127.0.50.0/24, reads the client's
// requests and answers as its script says, well or badly.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include "TcpTestServer.h"
#include "TestBer.h"

namespace corvane::test {

// Where slapd (tests/peers/ldap) listens, with its generated people.
constexpr const char* kSlapdAddress = "127.0.50.10";

// One whole request from the client (our encoder's 0x84 form, or any
// other); empty when the client closed or nothing came within `ms`.
Bytes ReadRequest(int fd, int ms = 3000);
bool WriteAll(int fd, const Bytes& bytes);
// True when the client closed without sending anything more within `ms`.
bool ClientClosed(int fd, int ms = 3000);

// What a fixture does with one connection, after it has read the bind.
using Script = std::function<void(int fd, const std::atomic<bool>& stopping)>;

// A server on port 389 of `address` that reads the bind request and runs
// `script`.
std::unique_ptr<TcpTestServer> StartDirectory(const char* address, Script script);

// Scripts.
Script AnswerBind(int code);                     // a bind response, then waits for the client to close
Script Send(Bytes bytes, bool thenClose);        // these bytes in place of a bind response
Script AnswerSearch(std::vector<Bytes> entries, int code);   // bind OK, the entries, search done
Script StreamEntries();                          // bind OK, then an entry every 20 ms until stopped
Script StallAfterBind();                         // bind OK, then nothing

} // namespace corvane::test
