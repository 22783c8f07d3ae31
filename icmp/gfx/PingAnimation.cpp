#include "gfx/PingAnimation.h"

#include <algorithm>
#include <cstdint>

namespace corvane {

namespace {
constexpr int kFailedPeriodMs = 100;
constexpr int kMinPeriodMs = 5;
constexpr int kScaleDivisor = 20;
}  // namespace

int SparkPeriodMs(int state, unsigned scaleMs) {
    if (state == kPingFailed)
        return kFailedPeriodMs;
    // The quotient is carried in 16 bits, as the timer's period always was.
    const auto quotient = static_cast<std::uint16_t>(scaleMs / kScaleDivisor);
    return std::max<int>(quotient, kMinPeriodMs);
}

SparkFrame NextSparkFrame(int& stepCounter) {
    using namespace pingspark;
    const int x = std::min(std::clamp(stepCounter, 0, kEndX) * kStepSize + kStartX, kEndX);
    ++stepCounter;
    return {x, x < kEndX || stepCounter % 2 == 1};
}

std::vector<int> ReturnRunPositions(bool answered, int stepCounter) {
    using namespace pingspark;
    std::vector<int> positions;
    if (!answered)
        return positions;
    for (int x = std::clamp(stepCounter, 0, kEndX) * kStepSize + kStartX; x <= kEndX; x += kStepSize)
        positions.push_back(x);
    for (int x = kEndX; x > kStartX; x -= kReturnStep)
        positions.push_back(x);
    return positions;
}

}  // namespace corvane
