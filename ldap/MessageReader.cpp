#include "MessageReader.h"

#include <algorithm>
#include <cstring>

namespace corvane {
namespace {

constexpr uint8_t kSequence = 0x30;
constexpr size_t kMaxLengthBytes = 4;

} // namespace

// Until `want` bytes from m_start are here. Each read takes what the buffer
// has room for, so one read usually brings several small messages.
MessageReader::Status MessageReader::Fill(const Source& source, size_t want)
{
    if (m_buffer.size() - m_start < want) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_start, m_end - m_start);
        m_end -= m_start;
        m_start = 0;
        if (m_buffer.size() < want)
            m_buffer.resize(want);
    }
    while (m_end - m_start < want) {
        const int n = source(m_buffer.data() + m_end, m_buffer.size() - m_end);
        if (n == 0)
            return Status::Closed;
        if (n < 0)
            return Status::ReadFailed;
        m_end += std::min(size_t(n), m_buffer.size() - m_end);
    }
    return Status::Message;
}

bool MessageReader::NextIsHere() const
{
    const size_t have = m_end - m_start;
    if (have < 2)
        return false;
    if (m_buffer[m_start] != kSequence)
        return true;
    const uint8_t second = m_buffer[m_start + 1];
    if (!(second & 0x80))
        return have >= 2 + size_t(second);
    const size_t count = second & 0x7F;
    if (count > kMaxLengthBytes)
        return true;
    if (have < 2 + count)
        return false;
    size_t length = 0;
    for (size_t i = 2; i < 2 + count; ++i)
        length = length << 8 | m_buffer[m_start + i];
    return length > kMaxMessageLength || have >= 2 + count + length;
}

MessageReader::Status MessageReader::Next(const Source& source, std::span<const uint8_t>& message)
{
    // A large message's buffer goes once it has been handed out.
    if (m_start == m_end && m_buffer.size() > kReceiveBuffer) {
        m_buffer = std::vector<uint8_t>(kReceiveBuffer);
        m_start = m_end = 0;
    }
    if (Status s = Fill(source, 2); s != Status::Message)
        return s;
    if (m_buffer[m_start] != kSequence)
        return Status::NotASequence;
    const uint8_t second = m_buffer[m_start + 1];
    size_t header = 2;
    size_t length = second;
    if (second & 0x80) {
        const size_t count = second & 0x7F;
        if (count > kMaxLengthBytes)
            return Status::TooLong;
        header += count;
        if (Status s = Fill(source, header); s != Status::Message)
            return s;
        length = 0;
        for (size_t i = 2; i < header; ++i)
            length = length << 8 | m_buffer[m_start + i];
    }
    if (length > kMaxMessageLength)
        return Status::TooLong;
    if (Status s = Fill(source, header + length); s != Status::Message)
        return s;
    message = {m_buffer.data() + m_start, header + length};
    m_start += header + length;
    return Status::Message;
}

} // namespace corvane
