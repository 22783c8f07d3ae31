#pragma once
// The one way this subsystem reads received bytes: every fetch checks what
// remains, so a parser can never read past the end of a datagram.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

namespace corvane {

class ByteReader final {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    size_t Remaining() const { return m_bytes.size() - m_pos; }
    size_t Position() const { return m_pos; }
    bool Has(size_t n) const { return n <= Remaining(); }

    std::optional<uint8_t> U8()
    {
        if (!Has(1))
            return std::nullopt;
        return m_bytes[m_pos++];
    }
    // 16 bits as stored in memory (the caller decides the byte order).
    std::optional<uint16_t> Raw16()
    {
        uint16_t v;
        if (!Copy(&v, sizeof v))
            return std::nullopt;
        return v;
    }
    std::optional<uint32_t> Raw32()
    {
        uint32_t v;
        if (!Copy(&v, sizeof v))
            return std::nullopt;
        return v;
    }
    bool Copy(void* out, size_t n)
    {
        if (!Has(n))
            return false;
        std::memcpy(out, m_bytes.data() + m_pos, n);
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
    // The next n bytes as a window of their own; empty optional when short.
    std::optional<std::span<const uint8_t>> Take(size_t n)
    {
        if (!Has(n))
            return std::nullopt;
        auto part = m_bytes.subspan(m_pos, n);
        m_pos += n;
        return part;
    }
    std::span<const uint8_t> Rest() const { return m_bytes.subspan(m_pos); }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_pos = 0;
};

} // namespace corvane
