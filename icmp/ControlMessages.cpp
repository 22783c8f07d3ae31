#include "ControlMessages.h"

#include <linux/errqueue.h>
#include <sys/socket.h>
#include <cstring>
#include <functional>
#include "platform/ByteReader.h"

namespace corvane {
namespace {

// Walks the ancillary messages without the CMSG macros, whose next-header
// step trusts cmsg_len: every header and its data must lie inside `control`.
void ForEachControl(std::span<const uint8_t> control,
                    const std::function<void(int level, int type, std::span<const uint8_t> data)>& fn)
{
    constexpr size_t kHeader = CMSG_ALIGN(sizeof(cmsghdr));
    size_t pos = 0;
    for (int guard = 0; guard < 64 && control.size() - pos >= sizeof(cmsghdr); ++guard) {
        cmsghdr h;
        std::memcpy(&h, control.data() + pos, sizeof h);
        size_t left = control.size() - pos;
        if (h.cmsg_len < kHeader || h.cmsg_len > left)
            return;
        fn(h.cmsg_level, h.cmsg_type, control.subspan(pos + kHeader, h.cmsg_len - kHeader));
        size_t step = CMSG_ALIGN(h.cmsg_len);
        if (step >= left)
            return;
        pos += step;
    }
}

void ReadExtendedError(std::span<const uint8_t> data, QueuedIcmpError& out)
{
    ByteReader r(data);
    sock_extended_err ee;
    if (!r.Copy(&ee, sizeof ee))
        return;
    out.errnoValue = static_cast<int>(ee.ee_errno);
    out.origin = ee.ee_origin;
    out.type = ee.ee_type;
    out.code = ee.ee_code;
    out.info = ee.ee_info;
    sockaddr_in from;
    if (r.Copy(&from, sizeof from) && from.sin_family == AF_INET) {
        out.hasOffender = true;
        out.offender = from.sin_addr;
    }
}

uint8_t FirstByteAsInt(std::span<const uint8_t> data)
{
    // IP_TTL and IP_TOS arrive as an int or as one byte, depending on the path.
    ByteReader r(data);
    if (data.size() >= sizeof(int)) {
        int v;
        r.Copy(&v, sizeof v);
        return static_cast<uint8_t>(v);
    }
    uint8_t b = 0;
    r.U8(b);
    return b;
}

} // namespace

std::optional<QueuedIcmpError> ParseErrorQueue(std::span<const uint8_t> control,
                                               std::span<const uint8_t> payload)
{
    std::optional<QueuedIcmpError> result;
    ForEachControl(control, [&](int level, int type, std::span<const uint8_t> data) {
        if (level == SOL_IP && type == IP_RECVERR && !result) {
            QueuedIcmpError e;
            ReadExtendedError(data, e);
            result = e;
        }
    });
    if (result) {
        auto quoted = ParseIcmpHeader(payload);
        if (quoted && quoted->type == kIcmpEchoRequest) {
            result->hasQuoted = true;
            result->quoted = *quoted;
        }
    }
    return result;
}

ReplyOptions ParseReplyControl(std::span<const uint8_t> control)
{
    ReplyOptions o;
    ForEachControl(control, [&](int level, int type, std::span<const uint8_t> data) {
        if (level != SOL_IP)
            return;
        if (type == IP_TTL)
            o.ttl = FirstByteAsInt(data);
        else if (type == IP_TOS)
            o.tos = FirstByteAsInt(data);
        else if (type == IP_OPTIONS)
            o.optionsSize = static_cast<uint8_t>(data.size() > 40 ? 40 : data.size());
    });
    return o;
}

bool IsIcmpOrigin(const QueuedIcmpError& e)
{
    return e.origin == SO_EE_ORIGIN_ICMP;
}

} // namespace corvane
