#include "HelperProtocol.h"

#include <cerrno>
#include <cstring>
#include "platform/ByteReader.h"

namespace corvane::helper {
namespace {

constexpr uint8_t kFlagOwnIpHeader = 0x01;
constexpr uint8_t kFlagDontFragment = 0x02;
constexpr uint8_t kFlagStampTick = 0x04;
constexpr uint8_t kKnownFlags = kFlagOwnIpHeader | kFlagDontFragment | kFlagStampTick;
constexpr uint8_t kOptionEnd = 0;
constexpr uint8_t kOptionNop = 1;
constexpr uint8_t kOptionLooseRoute = 0x83;
constexpr size_t kStampSize = 4;
constexpr uint16_t kMaxErrno = 4095;

class Writer final {
public:
    explicit Writer(MessageKind kind) { U8(static_cast<uint8_t>(kind)); }
    void U8(uint8_t v) { m_bytes.push_back(v); }
    void U16(uint16_t v) { U8(static_cast<uint8_t>(v >> 8)); U8(static_cast<uint8_t>(v)); }
    void U32(uint32_t v) { U16(static_cast<uint16_t>(v >> 16)); U16(static_cast<uint16_t>(v)); }
    void Raw(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        m_bytes.insert(m_bytes.end(), b, b + n);
    }
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

bool ReadKind(ByteReader& r, MessageKind kind)
{
    uint8_t k = 0;
    return r.U8(k) && k == static_cast<uint8_t>(kind);
}

bool ReadBytes(ByteReader& r, size_t n, std::vector<uint8_t>& out)
{
    ByteReader::Bytes bytes;
    if (!r.Take(n, bytes))
        return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// One loose source route option at the start of `options`; its length in `used`.
bool IsAllowedLooseRoute(std::span<const uint8_t> options, size_t& used)
{
    if (options.size() < 3)
        return false;
    const size_t length = options[1];
    // Type, length, pointer 4, and at least one 4-byte address.
    if (length < 7 || length > options.size() || (length - 3) % 4 != 0 || options[2] != 4)
        return false;
    for (size_t at = 3; at < length; at += 4) {
        uint32_t gateway;
        std::memcpy(&gateway, options.data() + at, 4);
        if (!IsUnicastAddress(gateway))
            return false;
    }
    used = length;
    return true;
}

bool IsValidRequest(const ProbeRequest& r)
{
    if (!IsUnicastAddress(r.destination) || r.timeoutMs > kMaxTimeoutMs)
        return false;
    if (r.data.size() > kMaxProbeData || (r.stampTick && r.data.size() < kStampSize))
        return false;
    return AreAllowedIpOptions(r.ipOptions);
}

} // namespace

bool IsUnicastAddress(uint32_t networkOrder)
{
    uint8_t bytes[4];
    std::memcpy(bytes, &networkOrder, 4);
    return bytes[0] != 0 && bytes[0] < 224 && bytes[3] != 255;
}

std::optional<ProbeAnswer> RefusalFor(const ProbeRequest& request, bool startedByRoot)
{
    if (startedByRoot || request.ipOptions.empty())
        return std::nullopt;
    ProbeAnswer refused;
    refused.outcome = ProbeOutcome::Rejected;
    refused.error = EPERM;
    return refused;
}

bool AreAllowedIpOptions(std::span<const uint8_t> options)
{
    if (options.size() > kMaxIpOptions)
        return false;
    bool routed = false;
    size_t at = 0;
    while (at < options.size()) {
        const uint8_t type = options[at];
        if (type == kOptionEnd) {
            for (size_t i = at; i < options.size(); ++i)
                if (options[i] != 0)
                    return false;
            return true;
        }
        if (type == kOptionNop) {
            ++at;
            continue;
        }
        size_t used = 0;
        if (type != kOptionLooseRoute || routed || !IsAllowedLooseRoute(options.subspan(at), used))
            return false;
        routed = true;
        at += used;
    }
    return true;
}

std::vector<uint8_t> EncodeGreeting(const Greeting& g)
{
    Writer w(MessageKind::Greeting);
    w.U8(g.version);
    w.U16(g.icmpSocketError);
    w.U16(g.rawSocketError);
    return w.Take();
}

std::optional<Greeting> DecodeGreeting(std::span<const uint8_t> body)
{
    ByteReader r(body);
    Greeting g;
    if (!ReadKind(r, MessageKind::Greeting) || !r.U8(g.version) || !r.U16(g.icmpSocketError) ||
        !r.U16(g.rawSocketError) || !r.AtEnd() || g.version != kProtocolVersion)
        return std::nullopt;
    if (g.icmpSocketError > kMaxErrno || g.rawSocketError > kMaxErrno)
        return std::nullopt;
    return g;
}

std::vector<uint8_t> EncodeRequest(const ProbeRequest& r)
{
    Writer w(MessageKind::Request);
    w.Raw(&r.destination, 4);
    w.U8(static_cast<uint8_t>((r.ownIpHeader ? kFlagOwnIpHeader : 0) | (r.dontFragment ? kFlagDontFragment : 0) |
                              (r.stampTick ? kFlagStampTick : 0)));
    w.U8(r.ttl);
    w.U8(r.tos);
    w.U32(r.timeoutMs);
    w.U8(static_cast<uint8_t>(r.ipOptions.size()));
    w.Raw(r.ipOptions.data(), r.ipOptions.size());
    w.U16(static_cast<uint16_t>(r.data.size()));
    w.Raw(r.data.data(), r.data.size());
    return w.Take();
}

std::optional<ProbeRequest> DecodeRequest(std::span<const uint8_t> body)
{
    ByteReader r(body);
    ProbeRequest q;
    uint8_t flags = 0, optionsSize = 0;
    uint16_t dataSize = 0;
    if (!ReadKind(r, MessageKind::Request) || !r.Copy(&q.destination, 4) || !r.U8(flags) || !r.U8(q.ttl) ||
        !r.U8(q.tos) || !r.U32(q.timeoutMs) || !r.U8(optionsSize) || !ReadBytes(r, optionsSize, q.ipOptions) ||
        !r.U16(dataSize) || !ReadBytes(r, dataSize, q.data) || !r.AtEnd())
        return std::nullopt;
    if (flags & ~kKnownFlags)
        return std::nullopt;
    q.ownIpHeader = flags & kFlagOwnIpHeader;
    q.dontFragment = flags & kFlagDontFragment;
    q.stampTick = flags & kFlagStampTick;
    if (!IsValidRequest(q))
        return std::nullopt;
    return q;
}

std::vector<uint8_t> EncodeAnswer(const ProbeAnswer& a)
{
    Writer w(MessageKind::Answer);
    w.U8(static_cast<uint8_t>(a.outcome));
    w.U16(a.error);
    w.Raw(&a.source, 4);
    w.U32(a.roundTripMicros);
    w.U8(a.icmpType);
    w.U8(a.icmpCode);
    w.U8(static_cast<uint8_t>(a.passedOver));
    const size_t n = a.datagram.size() < kMaxAnswerDatagram ? a.datagram.size() : kMaxAnswerDatagram;
    w.U16(static_cast<uint16_t>(n));
    w.Raw(a.datagram.data(), n);
    return w.Take();
}

std::optional<ProbeAnswer> DecodeAnswer(std::span<const uint8_t> body)
{
    ByteReader r(body);
    ProbeAnswer a;
    uint8_t outcome = 0, passedOver = 0;
    uint16_t datagramSize = 0;
    if (!ReadKind(r, MessageKind::Answer) || !r.U8(outcome) || !r.U16(a.error) || !r.Copy(&a.source, 4) ||
        !r.U32(a.roundTripMicros) || !r.U8(a.icmpType) || !r.U8(a.icmpCode) || !r.U8(passedOver) ||
        !r.U16(datagramSize) || !ReadBytes(r, datagramSize, a.datagram) || !r.AtEnd())
        return std::nullopt;
    if (outcome > static_cast<uint8_t>(ProbeOutcome::Rejected) ||
        passedOver > static_cast<uint8_t>(PassedOver::OtherIcmp) || datagramSize > kMaxAnswerDatagram ||
        a.error > kMaxErrno)
        return std::nullopt;
    a.outcome = static_cast<ProbeOutcome>(outcome);
    a.passedOver = static_cast<PassedOver>(passedOver);
    return a;
}

std::vector<uint8_t> Frame(std::span<const uint8_t> body)
{
    std::vector<uint8_t> frame;
    frame.reserve(body.size() + 2);
    frame.push_back(static_cast<uint8_t>(body.size() >> 8));
    frame.push_back(static_cast<uint8_t>(body.size()));
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

} // namespace corvane::helper
