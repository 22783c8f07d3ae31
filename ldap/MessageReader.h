#pragma once
// Cuts the received byte stream into whole LDAP messages. Each message is an
// outer SEQUENCE (0x30) whose length comes in the short form or in one to
// four long-form bytes; messages longer than the 4096-byte receive buffer
// are assembled in a larger one, up to kMaxMessageLength.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace corvane {

constexpr size_t kReceiveBuffer = 4096;
// Far beyond any directory entry; a longer message ends the receive as a
// failure instead of making us hold whatever a server claims.
constexpr size_t kMaxMessageLength = 16u << 20;

class MessageReader final {
public:
    // Reads up to `size` bytes into `buf`: the count, 0 when the peer
    // closed, below 0 on an error or time-out.
    using Source = std::function<int(uint8_t* buf, size_t size)>;

    enum class Status { Message, ReadFailed, Closed, NotASequence, TooLong };

    // The next whole message, valid until the next call.
    Status Next(const Source& source, std::span<const uint8_t>& message);
    // Bytes received but not yet handed out.
    size_t Buffered() const { return m_end - m_start; }
    // True when Next would answer without reading: a whole message (or bytes
    // it refuses at once) is already here.
    bool NextIsHere() const;

private:
    Status Fill(const Source& source, size_t want);
    Status HeaderSize(size_t& header) const;
    size_t ContentLength(size_t header) const;

    std::vector<uint8_t> m_buffer = std::vector<uint8_t>(kReceiveBuffer);
    size_t m_start = 0;
    size_t m_end = 0;
};

} // namespace corvane
