#pragma once
// The base of every LDAP message: a BER encoder that keeps a stack of open
// constructed elements (each written with a four-byte long-form length that
// is rewritten as bytes go in), and a generic BER walker that calls one
// handler per received element. Message classes override the handlers for
// the positions they care about (LdapMessages.h).
//
// Handlers get the element's value, whether it came with a context tag
// [0], its index among the elements of its level (the first is 1) and its
// depth: the outer SEQUENCE's contents are at depth 2, the operation's
// contents at depth 3.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class LDAPConnection;

using BerBytes = std::span<const uint8_t>;

constexpr int kOpNone = 17;             // no operation, or one we do not know
constexpr int kOpBindRequest = 0;
constexpr int kOpBindResponse = 1;
constexpr int kOpUnbindRequest = 2;
constexpr int kOpSearchRequest = 3;
constexpr int kOpSearchEntry = 4;
constexpr int kOpSearchDone = 5;
constexpr int kOpAbandonRequest = 16;

// Universal types the decoder dispatches on.
constexpr int kBerBoolean = 0x01;
constexpr int kBerInteger = 0x02;
constexpr int kBerOctetString = 0x04;
constexpr int kBerEnumerated = 0x0A;
constexpr int kBerSequence = 0x30;
constexpr int kBerSet = 0x31;

// The encode buffer grows in steps of this size.
constexpr size_t kEncodeGrowth = 8192;
// Every constructed element's header: tag, 0x84 and four length bytes.
constexpr size_t kSequenceHeader = 6;
// How deep received elements may nest. An LDAP entry needs six levels; a
// deeper message is refused rather than walked with ever deeper recursion.
constexpr int kMaxDecodeDepth = 32;

// One open constructed element of the encoder.
struct CSequence {
    CSequence* parent = nullptr;   // none for the outermost
    int tag = 0;
    size_t start = 0;              // offset of its header in the buffer
    size_t size = 0;               // bytes so far, its header included
};

class CMsgBase {
public:
    CMsgBase() = default;
    virtual ~CMsgBase();
    CMsgBase(const CMsgBase&) = delete;
    CMsgBase& operator=(const CMsgBase&) = delete;

    int Operation() const { return m_operation; }
    void SetOperation(int op) { m_operation = op; }
    int MessageId() const { return m_messageId; }
    void SetMessageId(int id) { m_messageId = id; }
    int ResultCode() const { return m_resultCode; }
    void SetResultCode(int code) { m_resultCode = code; }
    const std::string& ErrorMessage() const { return m_errorMessage; }
    void SetErrorMessage(std::string text) { m_errorMessage = std::move(text); }
    uint32_t ReceivedTick() const { return m_receivedTick; }
    void SetReceivedTick(uint32_t tick) { m_receivedTick = tick; }
    bool Decoding() const { return m_decoding; }
    int ElementCount() const { return m_elementCount; }
    // The deepest level the last decode reached.
    int NestingCount() const { return m_nestingCount; }
    // A received message is destroyed once processed unless this is cleared.
    bool DisposeAfterUse() const { return m_disposeAfterUse; }
    void SetDisposeAfterUse(bool on) { m_disposeAfterUse = on; }

    // The encoded message (after Encode) and the encoder's buffer size.
    BerBytes Encoded() const { return {m_buffer.data(), m_length}; }
    size_t Capacity() const { return m_buffer.size(); }
    int OpenCount() const { return int(m_open.size()); }

    // Encodes and sends the whole message on the connection.
    virtual bool Send(LDAPConnection& connection);
    // What to do with a received message; the code is reported to the page.
    virtual int Process(LDAPConnection& connection);
    // The generic BER walker over `bytes`.
    virtual bool Decode(BerBytes bytes, bool stopAfterOperation, int depth);
    virtual bool OnSequence(BerBytes content, bool stopAfterOperation, int index, int depth);
    virtual bool OnSet(BerBytes content, bool context, int index, int depth);
    virtual bool PutPrimitive(int tag, BerBytes value, bool context, int index, int depth);
    virtual bool OnOctetString(std::string_view text, bool context, int index, int depth);
    virtual bool OnInteger(int32_t value, bool context, int index, int depth);
    virtual bool OnEnumerated(int32_t value, bool context, int index, int depth);
    virtual bool OnBoolean(int32_t value, bool context, int index, int depth);
    // The whole message: SEQUENCE { message ID, EncodeBody }.
    virtual bool Encode();
    virtual bool EncodeBody();
    // Encodes `message` and sends it on the connection.
    virtual bool SendMessageTo(LDAPConnection& connection, CMsgBase& message);
    // Builds the answer to this message (MakeResponse) and sends it.
    virtual bool Reply(LDAPConnection& connection, int operation);

    void Reset();
    bool BeginSequence(int tag);
    bool EndSequence();
    // Room for `count` more bytes, by the growth rule.
    bool EnsureCapacity(size_t count);
    // Copies bytes to the end of the message, inside the current element.
    bool Append(BerBytes bytes);

protected:
    // The decoder's dispatch of one complete element.
    bool DispatchElement(int type, BerBytes content, bool context, bool stopAfterOperation, int index,
                         int depth);

private:
    bool m_decoding = false;
    int m_operation = kOpNone;
    int m_messageId = 1;
    int m_resultCode = 0;
    int m_elementCount = 0;
    int m_nestingCount = 0;
    uint32_t m_receivedTick = 0;
    std::string m_errorMessage;
    size_t m_length = 0;
    std::vector<uint8_t> m_buffer;
    std::vector<std::unique_ptr<CSequence>> m_open;
    bool m_disposeAfterUse = true;
};

// Big-endian two's complement in as few bytes as hold the value: one byte
// for -128 to 127, as every value the client sends.
std::vector<uint8_t> MinimalInteger(int32_t value);

} // namespace corvane
