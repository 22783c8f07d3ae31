#pragma once
// Running statistics of a ping job and the status-line text made of them.
#include <cstdint>
#include <string>

namespace corvane {

struct PingStatistics final {
    uint32_t minimum = 99999;   // 99999 until the first answer
    uint32_t maximum = 0;
    uint64_t sum = 0;
    uint32_t received = 0;
    uint32_t average = 0;

    void AddAnswer(uint32_t roundTrip);
    // Whole percent lost of `sent`, truncated toward zero.
    uint32_t LossPercent(uint32_t sent) const;
    // "N packets sent; N packets received; N% lost. ..." (no final CR LF).
    std::string Text(uint32_t sent) const;
};

} // namespace corvane
