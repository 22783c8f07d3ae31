#pragma once
// Rules of the ping graph's spark, kept free of Qt so they can be checked
// without painting. Positions are x offsets from the graph's left edge.
#include <vector>

namespace corvane {

// Outcome shown by the remote host's icon.
enum PingState : int {
    kPingUnknown = -1,   // no result yet
    kPingFailed = 0,
    kPingAnswered = 1,
};

namespace pingspark {
inline constexpr int kStartX = 13;    // leaves from the middle of the local computer
inline constexpr int kEndX = 61;      // and stops over the remote host
inline constexpr int kY = 3;
inline constexpr int kStepSize = 2;
inline constexpr int kReturnStep = 4;
inline constexpr int kReturnFrameMs = 2;
}  // namespace pingspark

// Period of the outgoing spark's timer. scaleMs is the largest round-trip so
// far plus 10 ms, so a slow host gets a slower spark; after a failed echo the
// spark crawls at a fixed pace, since no round-trip says how long to wait.
int SparkPeriodMs(int state, unsigned scaleMs);

struct SparkFrame {
    int x;        // where the spark is drawn
    bool shown;   // false on the off beats of the blink at the end
};

// One timer tick: the frame for stepCounter, which it then advances.
SparkFrame NextSparkFrame(int& stepCounter);

// Spark positions of the run played when the answer arrives: the rest of the
// way out from stepCounter, then back to the local computer. Empty when the
// echo failed: nothing comes back.
std::vector<int> ReturnRunPositions(bool answered, int stepCounter);

}  // namespace corvane
