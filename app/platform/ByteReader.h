#pragma once
// The one way Corvane reads received bytes (DNS, ICMP, and the protocols to
// come): a cursor over a message with an end it never passes. Every fetch
// checks what remains first and, when it fails, leaves the cursor where it
// was. A window keeps the whole message besides its own bounds, since DNS
// names may point anywhere earlier in it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace corvane {

class ByteReader final {
public:
    using Bytes = std::span<const uint8_t>;

    explicit ByteReader(Bytes message) : m_msg(message), m_pos(0), m_end(message.size()) {}
    // A window [pos, end) of the message; both are clamped to its size.
    ByteReader(Bytes message, size_t pos, size_t end)
        : m_msg(message), m_end(end < message.size() ? end : message.size())
    {
        m_pos = pos < m_end ? pos : m_end;
    }

    Bytes Message() const { return m_msg; }
    size_t Pos() const { return m_pos; }
    size_t End() const { return m_end; }
    size_t Remaining() const { return m_end - m_pos; }
    bool AtEnd() const { return m_pos == m_end; }
    bool Has(size_t n) const { return n <= Remaining(); }

    bool U8(uint8_t& v)
    {
        if (!Has(1))
            return false;
        v = m_msg[m_pos++];
        return true;
    }
    bool U16(uint16_t& v)
    {
        if (!Has(2))
            return false;
        v = static_cast<uint16_t>(m_msg[m_pos] << 8 | m_msg[m_pos + 1]);
        m_pos += 2;
        return true;
    }
    bool U32(uint32_t& v)
    {
        if (!Has(4))
            return false;
        v = uint32_t(m_msg[m_pos]) << 24 | uint32_t(m_msg[m_pos + 1]) << 16 | uint32_t(m_msg[m_pos + 2]) << 8 |
            uint32_t(m_msg[m_pos + 3]);
        m_pos += 4;
        return true;
    }
    // n bytes as they stand in memory (the caller decides the byte order).
    bool Copy(void* out, size_t n)
    {
        if (!Has(n))
            return false;
        std::memcpy(out, m_msg.data() + m_pos, n);
        m_pos += n;
        return true;
    }
    bool Take(size_t n, Bytes& out)
    {
        if (!Has(n))
            return false;
        out = m_msg.subspan(m_pos, n);
        m_pos += n;
        return true;
    }
    bool Skip(size_t n)
    {
        if (!Has(n))
            return false;
        m_pos += n;
        return true;
    }
    // The next n bytes as a reader of their own (a record's data), this reader
    // moving past them.
    bool Window(size_t n, ByteReader& out)
    {
        if (!Has(n))
            return false;
        out = ByteReader(m_msg, m_pos, m_pos + n);
        m_pos += n;
        return true;
    }
    // The rest of this reader's window.
    Bytes Rest() const { return m_msg.subspan(m_pos, Remaining()); }

private:
    Bytes m_msg;
    size_t m_pos;
    size_t m_end;
};

} // namespace corvane
