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

// With the tag and first length byte here: the refusal those two bytes
// already give, or Message with the header's size.
MessageReader::Status MessageReader::HeaderSize(size_t& header) const
{
    if (m_buffer[m_start] != kSequence)
        return Status::NotASequence;
    const uint8_t second = m_buffer[m_start + 1];
    const size_t count = second & 0x80 ? second & 0x7F : 0;
    if (count > kMaxLengthBytes)
        return Status::TooLong;
    header = 2 + count;
    return Status::Message;
}

// With the whole header here: the content's length, short or long form.
size_t MessageReader::ContentLength(size_t header) const
{
    const uint8_t second = m_buffer[m_start + 1];
    if (!(second & 0x80))
        return second;
    size_t length = 0;
    for (size_t i = 2; i < header; ++i)
        length = length << 8 | m_buffer[m_start + i];
    return length;
}

bool MessageReader::NextIsHere() const
{
    size_t header = 0;
    if (Buffered() < 2)
        return false;
    if (HeaderSize(header) != Status::Message)
        return true;
    if (Buffered() < header)
        return false;
    const size_t length = ContentLength(header);
    return length > kMaxMessageLength || Buffered() >= header + length;
}

MessageReader::Status MessageReader::Next(const Source& source, std::span<const uint8_t>& message)
{
    // A large message's buffer goes once it has been handed out.
    if (m_start == m_end && m_buffer.size() > kReceiveBuffer) {
        m_buffer = std::vector<uint8_t>(kReceiveBuffer);
        m_start = m_end = 0;
    }
    size_t header = 0;
    if (Status s = Fill(source, 2); s != Status::Message)
        return s;
    if (Status s = HeaderSize(header); s != Status::Message)
        return s;
    if (Status s = Fill(source, header); s != Status::Message)
        return s;
    const size_t length = ContentLength(header);
    if (length > kMaxMessageLength)
        return Status::TooLong;
    if (Status s = Fill(source, header + length); s != Status::Message)
        return s;
    message = {m_buffer.data() + m_start, header + length};
    m_start += header + length;
    return Status::Message;
}

} // namespace corvane
