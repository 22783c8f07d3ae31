#include "CMsgBase.h"

#include <algorithm>
#include <climits>
#include "LDAPConnection.h"
#include "MessageFactory.h"
#include "platform/ByteReader.h"
#include "platform/Messages.h"

namespace corvane {
namespace {

constexpr unsigned kMsgNotImplemented = 122;   // "Function not implemented"
constexpr int kResultUnavailable = 52;
constexpr uint8_t kContextZero = 0x80;
constexpr uint8_t kLongFormFour = 0x84;
constexpr size_t kShortFormLimit = 126;   // content lengths from here on take 0x84 and four bytes

// Universal type of the contents of each application tag 0 to 16.
constexpr int kApplicationTypes[17] = {0x30, 0x30, 0x05, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30,
                                       0x30, 0x04, 0x30, 0x30, 0x30, 0x30, 0x30, 0x02};

void PutBigEndian32(uint8_t* at, uint32_t value)
{
    for (int i = 3; i >= 0; --i, value >>= 8)
        at[i] = uint8_t(value);
}

// Short form, or long form with up to four bytes (more only as leading
// zeros); anything that does not fit a signed 32-bit length fails.
bool ReadLength(ByteReader& r, uint32_t& length)
{
    uint8_t first = 0;
    if (!r.U8(first))
        return false;
    if (!(first & 0x80)) {
        length = first;
        return true;
    }
    uint64_t value = 0;
    for (int n = first & 0x7F; n > 0; --n) {
        uint8_t b = 0;
        if (!r.U8(b))
            return false;
        value = value << 8 | b;
        if (value > uint64_t(INT32_MAX))
            return false;
    }
    length = uint32_t(value);
    return true;
}

// Big-endian, with 1 to 3 bytes sign-extended; longer values keep their low 32 bits.
int32_t ReadInteger(BerBytes content)
{
    uint32_t value = 0;
    for (uint8_t b : content)
        value = value << 8 | b;
    if (!content.empty() && content.size() < 4 && (content[0] & 0x80))
        value |= ~uint32_t(0) << (8 * content.size());
    return static_cast<int32_t>(value);
}

} // namespace

std::vector<uint8_t> MinimalInteger(int32_t value)
{
    std::vector<uint8_t> bytes;
    for (int shift = 24; shift > 0; shift -= 8) {
        // Leave out a leading byte that only repeats the sign of the next one.
        const auto top = static_cast<int32_t>(value >> shift);
        const bool nextNegative = (value >> (shift - 1)) & 1;
        if (!bytes.empty() || !((top == 0 && !nextNegative) || (top == -1 && nextNegative)))
            bytes.push_back(uint8_t(value >> shift));
    }
    bytes.push_back(uint8_t(value));
    return bytes;
}

CMsgBase::~CMsgBase() = default;

void CMsgBase::Reset()
{
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_decoding = false;
    m_length = 0;
    m_elementCount = 0;
    m_open.clear();
    m_disposeAfterUse = true;
}

bool CMsgBase::EnsureCapacity(size_t count)
{
    if (m_buffer.size() - m_length >= count)
        return true;
    const size_t capacity = m_buffer.size() + count / kEncodeGrowth * kEncodeGrowth + kEncodeGrowth;
    m_buffer.resize(capacity, 0);
    return true;
}

bool CMsgBase::Append(BerBytes bytes)
{
    if (m_open.empty() || !EnsureCapacity(bytes.size()))
        return false;
    std::copy(bytes.begin(), bytes.end(), m_buffer.begin() + std::ptrdiff_t(m_length));
    m_length += bytes.size();
    for (CSequence* s = m_open.back().get(); s; s = s->parent) {
        s->size += bytes.size();
        PutBigEndian32(&m_buffer[s->start + 2], uint32_t(s->size - kSequenceHeader));
    }
    return true;
}

bool CMsgBase::BeginSequence(int tag)
{
    if (m_decoding)
        return true;
    auto sequence = std::make_unique<CSequence>();
    sequence->parent = m_open.empty() ? nullptr : m_open.back().get();
    sequence->tag = tag;
    sequence->start = m_length;
    m_open.push_back(std::move(sequence));
    const uint8_t header[kSequenceHeader] = {uint8_t(tag), kLongFormFour, 0, 0, 0, 0};
    return Append(header);
}

bool CMsgBase::EndSequence()
{
    if (m_decoding)
        return true;
    if (m_open.empty())
        return false;
    m_length = m_open.front()->start + m_open.front()->size;
    m_open.pop_back();
    return true;
}

bool CMsgBase::PutPrimitive(int tag, BerBytes value, bool, int, int)
{
    if (m_decoding)
        return true;
    std::vector<uint8_t> element{uint8_t(tag)};
    if (value.size() < kShortFormLimit) {
        element.push_back(uint8_t(value.size()));
    } else {
        element.resize(6);
        element[1] = kLongFormFour;
        PutBigEndian32(&element[2], uint32_t(value.size()));
    }
    element.insert(element.end(), value.begin(), value.end());
    return Append(element);
}

bool CMsgBase::OnOctetString(std::string_view text, bool context, int index, int depth)
{
    const BerBytes bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return PutPrimitive(kBerOctetString, bytes, context, index, depth);
}

bool CMsgBase::OnInteger(int32_t value, bool context, int index, int depth)
{
    return PutPrimitive(kBerInteger, MinimalInteger(value), context, index, depth);
}

bool CMsgBase::OnEnumerated(int32_t value, bool context, int index, int depth)
{
    return PutPrimitive(kBerEnumerated, MinimalInteger(value), context, index, depth);
}

bool CMsgBase::OnBoolean(int32_t value, bool context, int index, int depth)
{
    const uint8_t byte = uint8_t(value);
    return PutPrimitive(kBerBoolean, BerBytes(&byte, 1), context, index, depth);
}

bool CMsgBase::Encode()
{
    Reset();
    if (m_operation == kOpNone)
        return false;
    return BeginSequence(kBerSequence) && OnInteger(m_messageId, false, 0, 0) && EncodeBody();
}

bool CMsgBase::EncodeBody() { return EndSequence(); }

bool CMsgBase::Send(LDAPConnection& connection) { return Encode() && connection.SendBytes(Encoded()); }

bool CMsgBase::SendMessageTo(LDAPConnection& connection, CMsgBase& message)
{
    return message.Encode() && connection.SendBytes(message.Encoded());
}

bool CMsgBase::Reply(LDAPConnection& connection, int)
{
    const std::unique_ptr<CMsgBase> answer = MakeResponse(*this);
    return answer && SendMessageTo(connection, *answer);
}

int CMsgBase::Process(LDAPConnection& connection)
{
    m_resultCode = kResultUnavailable;
    m_errorMessage = Message(kMsgNotImplemented);
    Reply(connection, m_operation);
    return m_resultCode;
}

bool CMsgBase::Decode(BerBytes bytes, bool stopAfterOperation, int depth)
{
    if (depth == 0)
        m_nestingCount = 0;
    if (depth > kMaxDecodeDepth)
        return false;
    m_nestingCount = std::max(m_nestingCount, depth);
    m_decoding = true;
    ByteReader r(bytes);
    int index = 0;
    int type = 0;
    while (!r.AtEnd()) {
        uint8_t tag = 0;
        r.U8(tag);
        const bool context = tag == kContextZero;
        if (context) {
            // keeps the type of the element before it at this level
        } else if (tag & 0x40) {
            int number = tag & 0x9F;
            type = number < kOpNone ? kApplicationTypes[number] : tag;
            number = std::min(number, kOpNone);
            if (m_elementCount == 1) {
                m_operation = number;
                ++m_elementCount;
                ++index;
                if (stopAfterOperation)
                    return true;
            }
        } else {
            type = tag;
        }
        if (type != kBerSequence && type != kBerSet) {
            ++index;
            ++m_elementCount;
        }
        uint32_t length = 0;
        BerBytes content;
        if (!ReadLength(r, length) || !r.Take(length, content))
            return false;
        if (!DispatchElement(type, content, context, stopAfterOperation, index, depth + 1))
            return false;
    }
    return true;
}

bool CMsgBase::DispatchElement(int type, BerBytes content, bool context, bool stopAfterOperation, int index,
                               int depth)
{
    switch (type) {
    case kBerBoolean: return OnBoolean(ReadInteger(content), context, index, depth);
    case kBerInteger:
        if (m_elementCount == 1) {
            m_messageId = ReadInteger(content);
            return true;
        }
        return OnInteger(ReadInteger(content), context, index, depth);
    case kBerOctetString:
        return OnOctetString({reinterpret_cast<const char*>(content.data()), content.size()}, context, index, depth);
    case kBerEnumerated: return OnEnumerated(ReadInteger(content), context, index, depth);
    case kBerSequence: return OnSequence(content, stopAfterOperation, index, depth);
    case kBerSet: return OnSet(content, context, index, depth);
    default: return PutPrimitive(type, content, context, index, depth);
    }
}

bool CMsgBase::OnSequence(BerBytes content, bool stopAfterOperation, int, int depth)
{
    return m_decoding && Decode(content, stopAfterOperation, depth);
}

bool CMsgBase::OnSet(BerBytes content, bool, int, int depth)
{
    return m_decoding && Decode(content, false, depth);
}

} // namespace corvane
