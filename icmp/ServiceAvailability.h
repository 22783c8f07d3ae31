#pragma once
// Why the ICMP service cannot work here, told to the user once.
#include <string>

namespace corvane {

// Records the errors of the ping-socket and raw-socket attempts.
void NoteServiceUnavailable(int pingErrno, int rawErrno);
void NoteServiceAvailable();

// The user's text: the ping_group_range setting and the missing capability,
// or the socket error when something else stopped both sockets.
std::string DescribeServiceUnavailable(int pingErrno, int rawErrno, const std::string& pingGroupRange);

} // namespace corvane
