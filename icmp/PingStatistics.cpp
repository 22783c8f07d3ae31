#include "PingStatistics.h"

#include <algorithm>
#include "platform/Messages.h"

namespace corvane {

constexpr unsigned kMsgStatistics = 11337;
constexpr uint32_t kNoMinimum = 99999;

void PingStatistics::AddAnswer(uint32_t roundTrip)
{
    ++received;
    minimum = std::min(minimum, roundTrip);
    maximum = std::max(maximum, roundTrip);
    sum += roundTrip;
    if (sum > 0)
        average = static_cast<uint32_t>(sum / received);
}

uint32_t PingStatistics::LossPercent(uint32_t sent) const
{
    if (received == sent || sent == 0)
        return 0;
    double kept = static_cast<double>(received) / static_cast<double>(sent) * 100.0;
    return static_cast<uint32_t>(100.0 - kept);
}

std::string PingStatistics::Text(uint32_t sent) const
{
    std::string text;
    FormatMessageText(text, Message(kMsgStatistics),
                      {static_cast<unsigned long long>(sent), static_cast<unsigned long long>(received),
                       static_cast<unsigned long long>(LossPercent(sent)),
                       static_cast<unsigned long long>(minimum == kNoMinimum ? 0 : minimum),
                       static_cast<unsigned long long>(maximum), static_cast<unsigned long long>(average)});
    return text;
}

} // namespace corvane
