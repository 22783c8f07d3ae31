#pragma once
// A test-only DNS message writer, independent of the codec under test, so
// that a fault in the codec cannot hide itself in the test inputs.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::test {

class TestMessage final {
public:
    TestMessage& Header(uint16_t id, uint16_t flags, uint16_t questions, uint16_t answers, uint16_t authority = 0,
                        uint16_t additional = 0);
    // Labels of a dotted text, then the root byte ("" is the root alone).
    TestMessage& Name(std::string_view dotted);
    // Labels without the root byte (for a name that ends in a pointer).
    TestMessage& Labels(std::string_view dotted);
    TestMessage& Pointer(uint16_t offset);
    TestMessage& U8(uint8_t v);
    TestMessage& U16(uint16_t v);
    TestMessage& U32(uint32_t v);
    TestMessage& Raw(std::string_view bytes);
    TestMessage& CharString(std::string_view text);
    TestMessage& Question(std::string_view name, uint16_t type, uint16_t cls = 1);
    // Type, class, TTL and a data length filled in by EndData.
    TestMessage& RecordHead(uint16_t type, uint16_t cls = 1, uint32_t ttl = 3600);
    TestMessage& EndData();
    // A whole record with a plain owner name.
    TestMessage& Record(std::string_view owner, uint16_t type, std::string_view data, uint16_t cls = 1);

    size_t Size() const { return m_bytes.size(); }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    std::span<const uint8_t> Span() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_dataStart = 0;
};

// A name's wire form as bytes in a std::string (for Record data).
std::string WireName(std::string_view dotted);

// A reply to `query` (its identifier unless `id` is given, its question)
// with the answers that `body` writes.
std::vector<uint8_t> ReplyTo(const std::vector<uint8_t>& query, uint16_t answers,
                             const std::function<void(TestMessage&)>& body, int id = -1, uint16_t flags = 0x8580);

} // namespace corvane::test
