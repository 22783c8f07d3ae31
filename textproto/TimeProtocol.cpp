#include "TimeProtocol.h"

#include <cstdio>
#include <ctime>
#include "platform/ByteReader.h"

namespace corvane {

namespace {
// Adding this modulo 2^32 subtracts the 2208988800 seconds from 1900 to 1970.
constexpr uint32_t kFrom1900To1970Complement = 2085978496u;
} // namespace

bool DecodeTimeReply(std::span<const uint8_t> reply, int32_t& unixSeconds)
{
    ByteReader r(reply);
    uint32_t since1900 = 0;
    if (!r.U32(since1900))
        return false;
    unixSeconds = static_cast<int32_t>(since1900 + kFrom1900To1970Complement);
    return true;
}

std::string FormatLocalTime(int32_t unixSeconds)
{
    const std::time_t t = unixSeconds;
    std::tm local{};
    if (!localtime_r(&t, &local))
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d\r\n", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

} // namespace corvane
