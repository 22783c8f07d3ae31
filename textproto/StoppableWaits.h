#pragma once
// The socket waits of the text-protocol jobs, cut into short slices with a
// look at the job's stop between them: a Stop ends any wait within a quarter
// of a second even when nothing cancels the socket. A stopped wait fails
// like a timed-out one (error 10004).
#include <cstddef>
#include <netinet/in.h>
#include "JobStop.h"

namespace corvane {

constexpr int kWaitSliceMs = 250;
constexpr int kNoTimeLimit = -1;

// Completes a non-blocking connect, as WaitConnected, waiting at most ms.
bool WaitConnectedUnlessStopped(SOCKET s, int ms, const JobStop& stop);

// Connects `s` (made non-blocking for the attempt, then put back as it was).
// ms = kNoTimeLimit waits until the system gives up. True when connected;
// else the last socket error tells why (10004: timed out or stopped).
bool ConnectUnlessStopped(SOCKET s, const sockaddr_in& to, int ms, const JobStop& stop);

// One receive of up to `size` bytes once the socket is readable, as
// RecvWithTimeout, waiting at most ms (kNoTimeLimit: no limit).
int RecvUnlessStopped(SOCKET s, void* buf, size_t size, int ms, const JobStop& stop);

// Waits until `s` is readable (or writable when `forWrite`), at most ms
// (kNoTimeLimit: no limit). False when the time ran out or a stop came (10004).
bool WaitReadyUnlessStopped(SOCKET s, bool forWrite, int ms, const JobStop& stop);

// Sends all `length` bytes, waiting at most ms in all for room to send. The
// count sent (short when time ran out after a part), or -1 when nothing went.
int SendUnlessStopped(SOCKET s, const void* data, size_t length, int ms, const JobStop& stop);

} // namespace corvane
