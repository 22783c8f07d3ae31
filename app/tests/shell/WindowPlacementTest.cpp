// Restoring the main window from saved numbers that may be anything.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "shell/WindowPlacement.h"

namespace corvane {
namespace {

TEST(SafeWindowPlacement, PutsTheWindowOnAScreenOrNowhere)
{
    // A 1920 x 1080 screen with a 1280 x 1024 one to its right.
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    struct Case {
        const char* what;
        int left, top, right, bottom;
        std::optional<QRect> expected;
    };
    const Case cases[] = {
        {"as saved", 100, 100, 900, 700, QRect(100, 100, 800, 600)},
        {"on the second screen", 2000, 100, 2800, 700, QRect(2000, 100, 800, 600)},
        {"partly past the right edge: moved in", 3000, 100, 3800, 700, QRect(2400, 100, 800, 600)},
        {"partly above the top: moved down", 100, -300, 900, 300, QRect(100, 0, 800, 600)},
        {"across both: onto the one it covers most", 1800, 100, 2600, 700, QRect(1920, 100, 800, 600)},
        {"larger than any screen: shrunk to the one it covers most", -100, -100, 5000, 3000,
         QRect(0, 0, 1920, 1080)},
        {"on a screen that is gone", -5000, -5000, -4000, -4000, std::nullopt},
        {"below the second screen", 2000, 1030, 2800, 1600, std::nullopt},
        {"empty", 500, 500, 500, 500, std::nullopt},
        {"inverted", 900, 700, 100, 100, std::nullopt},
        {"too small to be meant", 100, 100, 110, 110, std::nullopt},
        {"every edge the most negative int", INT_MIN, INT_MIN, INT_MIN, INT_MIN, std::nullopt},
        {"every edge the largest int", INT_MAX, INT_MAX, INT_MAX, INT_MAX, std::nullopt},
        {"from the most negative to the largest int", INT_MIN, INT_MIN, INT_MAX, INT_MAX, QRect(0, 0, 1920, 1080)},
        {"right edge the most negative int", 0, 0, INT_MIN, 600, std::nullopt},
        {"left edge the most negative int", INT_MIN, 0, 800, 600, QRect(0, 0, 1920, 600)},
    };
    for (const Case& c : cases) {
        const auto placed = SafeWindowPlacement(c.left, c.top, c.right, c.bottom, screens);
        EXPECT_EQ(placed, c.expected) << c.what;
    }
    EXPECT_EQ(SafeWindowPlacement(100, 100, 900, 700, {}), std::nullopt) << "no screen at all";
}

} // namespace
} // namespace corvane
