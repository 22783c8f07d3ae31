#pragma once
// Frames over the helper's pipes (see HelperProtocol.h), for both ends.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace corvane::helper {

enum class PipeRead { Ok, Closed, TimedOut, Broken };

// Writes one frame of `body` whole. False when the other end has gone; never
// raises SIGPIPE.
bool WriteFrame(int fd, std::span<const uint8_t> body);

// Reads one frame into `body`. A frame longer than maxBody, empty, or cut off
// by the other end is Broken: the stream cannot be trusted after it. Closed is
// an end of file between frames. timeoutMs < 0 waits as long as it takes.
PipeRead ReadFrame(int fd, std::vector<uint8_t>& body, size_t maxBody, int timeoutMs);

} // namespace corvane::helper
