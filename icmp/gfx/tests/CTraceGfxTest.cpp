#include "gfx/CTraceGfx.h"

#include <gtest/gtest.h>

#include <vector>

#include "TilePixels.h"

namespace corvane {
namespace {

using test::Layer;

const QColor kFace(0xd4, 0xd0, 0xc8);

class TraceGfxFixture : public testing::Test {
protected:
    void SetUp() override {
        QPalette pal = gfx.palette();
        pal.setColor(QPalette::Window, kFace);
        pal.setColor(QPalette::Button, kFace);
        gfx.setPalette(pal);
        gfx.resize(4 * kTraceTileWidth, kTraceTileHeight);
        gfx.show();
    }
    // Empty when every tile shows its pictures, drawn in order.
    std::string CompareTiles(const std::vector<std::vector<const char*>>& tiles) {
        const QImage shown = gfx.grab().toImage();
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            std::vector<Layer> layers;
            for (const char* picture : tiles[i])
                layers.push_back({picture});
            const QPoint origin(static_cast<int>(i) * kTraceTileWidth, 0);
            const std::string diff = test::CompareRegion(
                shown, origin, test::Compose({kTraceTileWidth, kTraceTileHeight}, kFace, layers));
            if (!diff.empty())
                return "tile " + std::to_string(i) + ": " + diff;
        }
        return {};
    }
    void Hop(bool answered) {
        gfx.HopStarted();
        gfx.HopDone(answered);
    }

    CTraceGfx gfx;
};

TEST_F(TraceGfxFixture, FirstPaintShowsTheInitialPicture) {
    EXPECT_EQ(CompareTiles({{"trace_bus_left", "trace_computer"},
                            {"trace_zigzag"},
                            {"trace_bus_right", "trace_computer_unknown"},
                            {}}),
              "");
}

TEST_F(TraceGfxFixture, NarrowStripScrollsHopsBehindTheZigzag) {
    gfx.Reset();
    for (const bool answered : {true, true, false, true, true, false})
        Hop(answered);
    gfx.HopStarted();
    EXPECT_EQ(CompareTiles({{"trace_bus_left", "trace_computer"},
                            {"trace_zigzag"},
                            {"trace_bus_middle", "trace_router_failed"},
                            {"trace_bus_right", "trace_router_probing"}}),
              "");
    gfx.HopDone(true);
    gfx.TraceDone(true);
    EXPECT_EQ(CompareTiles({{"trace_bus_left", "trace_computer"},
                            {"trace_zigzag"},
                            {"trace_bus_middle", "trace_router_failed"},
                            {"trace_bus_right", "trace_computer"}}),
              "");
}

TEST_F(TraceGfxFixture, RepaintAfterBeingCoveredRestoresTheStrip) {
    gfx.Reset();
    Hop(true);
    Hop(false);
    gfx.TraceDone(false);
    const std::vector<std::vector<const char*>> strip = {
        {"trace_bus_left", "trace_computer"},
        {"trace_bus_middle", "trace_router"},
        {"trace_bus_right", "trace_computer_failed"},
        {}};
    ASSERT_EQ(CompareTiles(strip), "");
    gfx.hide();
    gfx.show();
    gfx.repaint();
    EXPECT_EQ(CompareTiles(strip), "") << "not the initial picture";
}

TEST_F(TraceGfxFixture, WidthIsTakenWhenTheStripStartsOver) {
    gfx.Reset();
    EXPECT_EQ(gfx.Strip().LastVisibleTile(), 3);
    Hop(true);
    gfx.resize(10 * kTraceTileWidth, kTraceTileHeight);
    Hop(true);
    EXPECT_EQ(gfx.Strip().LastVisibleTile(), 3) << "not in the middle of a trace";
    gfx.Reset();
    EXPECT_EQ(gfx.Strip().LastVisibleTile(), 9);
    for (int hop = 0; hop < 8; ++hop)
        Hop(true);
    EXPECT_EQ(CompareTiles({{"trace_bus_left", "trace_computer"},
                            {"trace_bus_middle", "trace_router"},
                            {"trace_bus_middle", "trace_router"},
                            {"trace_bus_middle", "trace_router"},
                            {"trace_bus_middle", "trace_router"},
                            {"trace_bus_middle", "trace_router"},
                            {"trace_bus_middle", "trace_router"},
                            {"trace_bus_middle", "trace_router"},
                            {"trace_bus_right", "trace_router"},
                            {}}),
              "");
}

}  // namespace
}  // namespace corvane
