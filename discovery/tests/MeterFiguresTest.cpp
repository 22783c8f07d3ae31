// The Throughput meter's arithmetic as tables: the sizes of a series, the
// figures of one packet, rate texts, and the median of a run.
#include <gtest/gtest.h>
#include <vector>
#include "MeterFigures.h"

namespace corvane {
namespace {

std::vector<int> Series(int size, int count)
{
    const MeterSizes s = SeriesSizes(size, count);
    std::vector<int> sizes;
    int current = s.first;
    for (int i = 0; i < (count < 1 ? 10 : count); ++i) {
        sizes.push_back(current);
        current = s.Next(current);
    }
    return sizes;
}

TEST(MeterSizes, SeriesGrowFromTheirFirstPacketAndStopAtTheLargest)
{
    const std::vector<int> defaults = Series(1024, 50);
    ASSERT_EQ(defaults.size(), 50u);
    EXPECT_EQ(defaults[0], 56) << "1024 / 50 = 20, raised to 56";
    EXPECT_EQ(defaults[1], 76);
    EXPECT_EQ(defaults[48], 1016);
    EXPECT_EQ(defaults[49], 1024) << "the last one capped";

    EXPECT_EQ(Series(8192, 10), (std::vector<int>{1024, 1843, 2662, 3481, 4300, 5119, 5938, 6757, 7576, 8192}));
    EXPECT_EQ(Series(1000, 2), (std::vector<int>{500, 1000})) << "two packets: no 1024 start";
    EXPECT_EQ(Series(20, 0), std::vector<int>(10, 56)) << "no count sends 10; below 56 becomes 56";
}

TEST(MeterFigures, RateTextsAtTheirBoundaries)
{
    const struct { uint32_t rate; const char* text; } cases[] = {
        {0, "0 bits/sec"},
        {999, "999 bits/sec"},
        {1000, "1.00 kilobits/sec"},
        {999999, "999.99 kilobits/sec"},
        {1000000, "1.00 megabits/sec"},
        {1234567, "1.23 megabits/sec"},
        {2000000, "2.00 megabits/sec"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RateText(c.rate), c.text) << c.rate;
}

TEST(MeterFigures, OnePacketsTimeRateAndShareOfTheTotal)
{
    const struct { uint32_t micros, bytes, ms, hundredths, added; int32_t rate; } cases[] = {
        {8000, 1000, 8, 0, 8, 2000000},    // 1000 × 16000 / 8
        {8501, 1000, 8, 50, 9, 2000000},   // above half a millisecond counts one more
        {8500, 1000, 8, 50, 8, 2000000},
        {0, 56, 1, 0, 1, 896000},          // no time counts as 1 µs, then 1 ms
        {999, 56, 1, 99, 1, 896000},
        {1500, 0, 1, 50, 1, 16000},        // no bytes count as 1 for the rate
    };
    for (const auto& c : cases) {
        const PacketFigures f = FigurePacket(c.micros, c.bytes);
        EXPECT_EQ(f.ms, c.ms) << c.micros;
        EXPECT_EQ(f.hundredths, c.hundredths) << c.micros;
        EXPECT_EQ(f.addedMs, c.added) << c.micros;
        EXPECT_EQ(f.rate, c.rate) << c.micros;
    }
}

TEST(MeterStatistics, AverageMedianAndNoResponse)
{
    MeterStatistics s;
    EXPECT_EQ(s.AverageText(), "no response");
    EXPECT_EQ(s.Median(), 0u);
    // Rates 40, 10, 30, 20 bits/sec ... as bytes over 16 s: ms chosen so that the rate is bytes × 16000 / ms.
    for (uint32_t bytes : {40u, 10u, 30u, 20u})
        s.Add(16000 * 1000, bytes);
    EXPECT_EQ(s.Packets(), 4u);
    EXPECT_EQ(s.TotalBytes(), 100u);
    EXPECT_EQ(s.TotalMs(), 64000u);
    EXPECT_EQ(s.Average(), 100u * 2000 / 64000);
    EXPECT_EQ(s.Median(), 30u) << "sorted 10, 20, 30, 40: index 2";
    s.Reset();
    s.Add(1000, 100);
    EXPECT_EQ(s.Median(), 1600000u) << "one packet: index 0";
}

TEST(MeterStatistics, OnlyTheFirstHundredRatesCountForTheMedian)
{
    MeterStatistics s;
    for (int i = 0; i < 100; ++i)
        s.Add(1000, 1);   // 16000 bits/sec each
    for (int i = 0; i < 20; ++i)
        s.Add(1000, 1000);
    EXPECT_EQ(s.Packets(), 120u);
    EXPECT_EQ(s.Median(), 16000u);
}

} // namespace
} // namespace corvane
