#pragma once
// The arithmetic of the Throughput meter: packet sizes of a series, the
// per-packet figures, rate texts and the statistics of a run.
#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

// Sizes of a series: the first packet and the growth after each one.
struct MeterSizes {
    int first = 0;
    int step = 0;
    int largest = 0;
    int Next(int current) const { return current + step > largest ? largest : current + step; }
};
// A count below 1 becomes 10 and a size below 56 becomes 56; the first packet
// is 1024 bytes when the largest is bigger and more than two are sent, else
// size / count, never below 56; each later one grows by size / count.
MeterSizes SeriesSizes(int size, int count);

// "999 bits/sec", "1.00 kilobits/sec", "1.23 megabits/sec".
std::string RateText(uint32_t bitsPerSecond);

// One packet as the page counts it.
struct PacketFigures {
    uint32_t ms = 0;          // whole milliseconds, at least 1
    uint32_t hundredths = 0;  // of a millisecond, shown after the point
    uint32_t addedMs = 0;     // what the packet adds to the total (ms, rounded)
    int32_t rate = 0;         // bits per second, both directions
};
PacketFigures FigurePacket(uint32_t micros, uint32_t bytes);

// The statistics a run keeps, reset at its start.
class MeterStatistics final {
public:
    static constexpr size_t kRatesKept = 100;
    void Reset();
    // Counts a packet; returns its figures.
    PacketFigures Add(uint32_t micros, uint32_t bytes);
    uint32_t Packets() const { return m_packets; }
    uint32_t TotalMs() const { return m_totalMs; }
    uint32_t TotalBytes() const { return m_totalBytes; }
    uint32_t Average() const { return m_average; }   // bytes per second, both directions
    // The rate text of the average, or "no response" when nothing came back.
    std::string AverageText() const;
    // Sorts the kept rates and gives the middle one (index count / 2).
    uint32_t Median();

private:
    uint32_t m_packets = 0;
    uint32_t m_totalMs = 0;
    uint32_t m_totalBytes = 0;
    uint32_t m_average = 0;
    std::vector<int32_t> m_rates = std::vector<int32_t>(kRatesKept, 0);
};

} // namespace corvane
