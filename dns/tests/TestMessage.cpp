#include "TestMessage.h"

namespace corvane::test {

TestMessage& TestMessage::Header(uint16_t id, uint16_t flags, uint16_t questions, uint16_t answers, uint16_t authority,
                                 uint16_t additional)
{
    return U16(id).U16(flags).U16(questions).U16(answers).U16(authority).U16(additional);
}

TestMessage& TestMessage::Labels(std::string_view dotted)
{
    while (!dotted.empty()) {
        size_t dot = dotted.find('.');
        std::string_view label = dotted.substr(0, dot);
        U8(uint8_t(label.size()));
        Raw(label);
        dotted = dot == std::string_view::npos ? std::string_view{} : dotted.substr(dot + 1);
    }
    return *this;
}

TestMessage& TestMessage::Name(std::string_view dotted) { return Labels(dotted).U8(0); }

TestMessage& TestMessage::Pointer(uint16_t offset) { return U8(uint8_t(0xC0 | offset >> 8)).U8(uint8_t(offset)); }

TestMessage& TestMessage::U8(uint8_t v)
{
    m_bytes.push_back(v);
    return *this;
}

TestMessage& TestMessage::U16(uint16_t v) { return U8(uint8_t(v >> 8)).U8(uint8_t(v)); }

TestMessage& TestMessage::U32(uint32_t v) { return U16(uint16_t(v >> 16)).U16(uint16_t(v)); }

TestMessage& TestMessage::Raw(std::string_view bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

TestMessage& TestMessage::CharString(std::string_view text) { return U8(uint8_t(text.size())).Raw(text); }

TestMessage& TestMessage::Question(std::string_view name, uint16_t type, uint16_t cls)
{
    return Name(name).U16(type).U16(cls);
}

TestMessage& TestMessage::RecordHead(uint16_t type, uint16_t cls, uint32_t ttl)
{
    U16(type).U16(cls).U32(ttl).U16(0);
    m_dataStart = m_bytes.size();
    return *this;
}

TestMessage& TestMessage::EndData()
{
    size_t length = m_bytes.size() - m_dataStart;
    m_bytes[m_dataStart - 2] = uint8_t(length >> 8);
    m_bytes[m_dataStart - 1] = uint8_t(length);
    return *this;
}

TestMessage& TestMessage::Record(std::string_view owner, uint16_t type, std::string_view data, uint16_t cls)
{
    return Name(owner).RecordHead(type, cls).Raw(data).EndData();
}

std::string WireName(std::string_view dotted)
{
    TestMessage m;
    m.Name(dotted);
    return std::string(m.Bytes().begin(), m.Bytes().end());
}

std::vector<uint8_t> ReplyTo(const std::vector<uint8_t>& query, uint16_t answers,
                             const std::function<void(TestMessage&)>& body, int id, uint16_t flags)
{
    TestMessage m;
    m.Header(id < 0 ? uint16_t(query[0] << 8 | query[1]) : uint16_t(id), flags, 1, answers);
    m.Raw(std::string(query.begin() + 12, query.end()));
    body(m);
    return m.Bytes();
}

} // namespace corvane::test
