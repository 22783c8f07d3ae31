#include "MeterFigures.h"

#include <algorithm>
#include "platform/Messages.h"

namespace corvane {
namespace {

constexpr unsigned kMsgBits = 3310;
constexpr unsigned kMsgKilobits = 3311;
constexpr unsigned kMsgMegabits = 3312;
constexpr unsigned kMsgNoResponse = 3313;
constexpr int kSmallest = 56;
constexpr int kFirstOfLargeSeries = 1024;

} // namespace

MeterSizes SeriesSizes(int size, int count)
{
    if (count < 1)
        count = 10;
    if (size < kSmallest)
        size = kSmallest;
    MeterSizes s;
    s.largest = size;
    s.step = size / count;
    s.first = size > kFirstOfLargeSeries && count > 2 ? kFirstOfLargeSeries : size / count;
    s.first = std::max(s.first, kSmallest);
    return s;
}

std::string RateText(uint32_t r)
{
    if (r <= 999)
        return FormatMessage(kMsgBits, r);
    if (r <= 999999)
        return FormatMessage(kMsgKilobits, r / 1000, (r % 1000) / 10);
    return FormatMessage(kMsgMegabits, r / 1000000, (r % 1000000) / 10000);
}

PacketFigures FigurePacket(uint32_t micros, uint32_t bytes)
{
    if (micros == 0)
        micros = 1;
    PacketFigures f;
    f.ms = micros / 1000;
    f.hundredths = (micros % 1000) / 10;
    if (f.ms >= 1) {
        f.addedMs = f.ms + (micros % 1000 > 500 ? 1 : 0);
    } else {
        f.ms = 1;
        f.addedMs = 1;
    }
    if (bytes == 0)
        bytes = 1;
    // Signed 32-bit: a packet of at most 16383 bytes stays well inside it.
    f.rate = int32_t(bytes) * 16000 / int32_t(f.ms);
    return f;
}

void MeterStatistics::Reset()
{
    m_packets = m_totalMs = m_totalBytes = m_average = 0;
    std::fill(m_rates.begin(), m_rates.end(), 0);
}

PacketFigures MeterStatistics::Add(uint32_t micros, uint32_t bytes)
{
    const PacketFigures f = FigurePacket(micros, bytes);
    m_totalMs += f.addedMs;
    m_totalBytes += bytes;
    if (m_packets < kRatesKept)
        m_rates[m_packets] = f.rate;
    ++m_packets;
    m_average = m_totalMs ? m_totalBytes * 2000u / m_totalMs : 0;
    return f;
}

std::string MeterStatistics::AverageText() const
{
    if (m_totalBytes && m_packets)
        return RateText(m_average * 8u);
    return Message(kMsgNoResponse);
}

uint32_t MeterStatistics::Median()
{
    const size_t n = std::min<size_t>(m_packets, kRatesKept);
    std::sort(m_rates.begin(), m_rates.begin() + long(n));
    return uint32_t(m_rates[n / 2]);
}

} // namespace corvane
