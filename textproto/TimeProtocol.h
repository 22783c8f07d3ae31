#pragma once
// The TIME protocol (TCP 37): the server sends its clock as 32 bits.
#include <cstdint>
#include <span>
#include <string>

namespace corvane {

constexpr uint16_t kTimePort = 37;

// The first four bytes as an unsigned big-endian count of seconds since
// 1900-01-01 00:00 UTC, turned into seconds since 1970 modulo 2^32 (as a
// signed 32-bit value). False when fewer than four bytes arrived.
bool DecodeTimeReply(std::span<const uint8_t> reply, int32_t& unixSeconds);

// "yyyy/mm/dd hh:mm:ss\r\n" of a time in local time (empty when the C
// library cannot convert it).
std::string FormatLocalTime(int32_t unixSeconds);

} // namespace corvane
