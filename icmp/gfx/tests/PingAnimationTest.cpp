#include "gfx/PingAnimation.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

struct PeriodCase {
    const char* what;
    int state;
    unsigned scaleMs;
    int periodMs;
};

TEST(SparkPeriod, FollowsTheLargestRoundTrip) {
    const PeriodCase cases[] = {
        {"200 ms round-trips: a step every 10 ms", kPingAnswered, 210, 10},
        {"89 ms round-trips: the 5 ms floor", kPingAnswered, 99, 5},
        {"90 ms round-trips: exactly 5 ms", kPingAnswered, 100, 5},
        {"first echo, nothing measured yet", kPingUnknown, 10, 5},
        {"slow host", kPingAnswered, 1010, 50},
        {"after a failure: fixed crawl", kPingFailed, 210, 100},
        {"after a failure, even for a fast host", kPingFailed, 10, 100},
        {"quotient cut to 16 bits", kPingAnswered, 20u * 70000u, 70000 - 65536},
        {"quotient cut to zero: the floor", kPingAnswered, 20u * 65536u, 5},
    };
    for (const PeriodCase& c : cases)
        EXPECT_EQ(SparkPeriodMs(c.state, c.scaleMs), c.periodMs) << c.what;
}

TEST(SparkFrames, RunOutThenBlinkOverTheHost) {
    int step = 0;
    int expectedX = pingspark::kStartX;
    while (expectedX < pingspark::kEndX) {
        const SparkFrame frame = NextSparkFrame(step);
        ASSERT_EQ(frame.x, expectedX);
        EXPECT_TRUE(frame.shown) << "hidden on the way at x=" << frame.x;
        expectedX += pingspark::kStepSize;
    }
    EXPECT_EQ(step, (pingspark::kEndX - pingspark::kStartX) / pingspark::kStepSize);
    // At the host it stays put and shows on every second tick.
    bool shownBefore = NextSparkFrame(step).shown;
    for (int tick = 0; tick < 20; ++tick) {
        const SparkFrame frame = NextSparkFrame(step);
        EXPECT_EQ(frame.x, pingspark::kEndX);
        EXPECT_NE(frame.shown, shownBefore) << "tick " << tick;
        shownBefore = frame.shown;
    }
}

TEST(SparkFrames, ReachesTheHostShown) {
    int step = (pingspark::kEndX - pingspark::kStartX) / pingspark::kStepSize;
    const SparkFrame arrival = NextSparkFrame(step);
    EXPECT_EQ(arrival.x, pingspark::kEndX);
    EXPECT_TRUE(arrival.shown);
}

struct ReturnCase {
    const char* what;
    bool answered;
    int stepCounter;
    std::vector<int> positions;
};

TEST(ReturnRun, FinishesTheWayOutThenComesBack) {
    const std::vector<int> back = {61, 57, 53, 49, 45, 41, 37, 33, 29, 25, 21, 17};
    auto outFrom = [&](std::vector<int> out) {
        out.insert(out.end(), back.begin(), back.end());
        return out;
    };
    const ReturnCase cases[] = {
        {"failed echo: no run", false, 3, {}},
        {"answered at the host", true, 30, back},
        {"answered just before the host", true, 23, outFrom({59, 61})},
        {"answered as the spark left", true, 0,
         outFrom({13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39, 41, 43, 45, 47, 49, 51,
                  53, 55, 57, 59, 61})},
    };
    for (const ReturnCase& c : cases)
        EXPECT_EQ(ReturnRunPositions(c.answered, c.stepCounter), c.positions) << c.what;
}

}  // namespace
}  // namespace corvane
