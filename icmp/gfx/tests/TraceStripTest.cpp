#include "gfx/TraceStrip.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace corvane {
namespace {

using T = TraceTile;

bool IsBus(T t) {
    return t == T::BusLeft || t == T::BusMiddle || t == T::BusRight || t == T::Zigzag;
}

// What a tile shows: the last bus piece and the last device drawn on it since
// it was erased. That is the picture because a later piece covers an earlier
// one of its kind (GfxArt.ReplacedPicturesAreCovered checks the art).
struct Shown {
    std::optional<T> bus;
    std::optional<T> device;
    bool operator==(const Shown&) const = default;
};

std::string Describe(const std::vector<Shown>& tiles) {
    std::ostringstream out;
    for (const Shown& s : tiles) {
        out << '[' << (s.bus ? std::to_string(int(*s.bus)) : "-") << ','
            << (s.device ? std::to_string(int(*s.device)) : "-") << ']';
    }
    return out.str();
}

// Carries out the operations on tiles instead of pixels.
class TileGrid final {
public:
    explicit TileGrid(int tiles) : m_tiles(static_cast<std::size_t>(tiles)) {}

    void Apply(const StripOps& ops) {
        for (const StripOp& op : ops)
            ApplyOne(op);
    }
    std::vector<Shown> Tiles() const { return m_tiles; }

private:
    void ApplyOne(const StripOp& op) {
        switch (op.kind) {
        case StripOp::Kind::EraseAll:
            for (Shown& s : m_tiles)
                s = {};
            break;
        case StripOp::Kind::EraseTile:
            At(op.tile) = {};
            break;
        case StripOp::Kind::Draw:
            (IsBus(op.picture) ? At(op.tile).bus : At(op.tile).device) = op.picture;
            break;
        case StripOp::Kind::Scroll:
            for (std::size_t i = 2; i < m_tiles.size(); ++i)
                m_tiles[i - 1] = m_tiles[i];
            break;
        }
    }
    Shown& At(int tile) {
        EXPECT_GE(tile, 0);
        EXPECT_LT(tile, static_cast<int>(m_tiles.size()));
        return m_tiles.at(static_cast<std::size_t>(tile));
    }
    std::vector<Shown> m_tiles;
};

const Shown kLocal{T::BusLeft, T::Computer};
const Shown kZig{T::Zigzag, std::nullopt};
const Shown kEmpty{};
Shown Through(T router) { return {T::BusMiddle, router}; }
Shown Newest(T device) { return {T::BusRight, device}; }

// A strip of `tiles` visible tiles and its picture, driven like the page does.
class StripFixture : public testing::Test {
protected:
    void Start(int tiles) {
        strip.SetUp(tiles * kTraceTileWidth);
        grid.emplace(tiles);
        grid->Apply(strip.Reset());
    }
    void Hop(bool answered) {
        grid->Apply(strip.HopStarted());
        grid->Apply(strip.HopDone(answered));
    }
    std::vector<Shown> Tiles() const { return grid->Tiles(); }

    TraceStrip strip;
    std::optional<TileGrid> grid;
};

TEST_F(StripFixture, ResetShowsTheInitialPictureAndForgetsTheRun) {
    Start(6);
    Hop(true);
    grid->Apply(strip.TraceDone(true));
    grid->Apply(strip.Reset());
    const std::vector<Shown> initial = {kLocal, kZig, Newest(T::ComputerUnknown), kEmpty, kEmpty, kEmpty};
    EXPECT_EQ(Tiles(), initial) << Describe(Tiles());
    EXPECT_EQ(strip.State(), TraceStrip::kIdle);
    EXPECT_EQ(strip.TileCount(), 0);
    EXPECT_EQ(strip.Outcome(1), 0);
}

TEST_F(StripFixture, GrowsOneRouterPerHopAndEndsWithTheTarget) {
    Start(6);
    grid->Apply(strip.HopStarted());
    EXPECT_EQ(Tiles(), (std::vector<Shown>{kLocal, Newest(T::RouterProbing), kEmpty, kEmpty, kEmpty, kEmpty}))
        << Describe(Tiles());
    grid->Apply(strip.HopDone(true));
    Hop(false);
    grid->Apply(strip.HopStarted());
    EXPECT_EQ(Tiles(), (std::vector<Shown>{kLocal, Through(T::Router), Through(T::RouterFailed),
                                           Newest(T::RouterProbing), kEmpty, kEmpty}))
        << Describe(Tiles());
    grid->Apply(strip.HopDone(true));
    grid->Apply(strip.TraceDone(true));
    EXPECT_EQ(Tiles(), (std::vector<Shown>{kLocal, Through(T::Router), Through(T::RouterFailed),
                                           Newest(T::Computer), kEmpty, kEmpty}))
        << Describe(Tiles());
    EXPECT_EQ(strip.TileCount(), 4);
    EXPECT_EQ(strip.Outcome(1), 0);
    EXPECT_EQ(strip.Outcome(2), kHopFailed);
    EXPECT_EQ(strip.Outcome(3), kTraceEnd);
    EXPECT_EQ(strip.State(), 1);
}

TEST_F(StripFixture, TargetOnTheFirstHopReplacesTheFirstRouter) {
    Start(5);
    Hop(true);
    grid->Apply(strip.TraceDone(true));
    EXPECT_EQ(Tiles(), (std::vector<Shown>{kLocal, Newest(T::Computer), kEmpty, kEmpty, kEmpty}))
        << Describe(Tiles());
}

TEST_F(StripFixture, NarrowStripScrollsBehindTheZigzag) {
    const int tiles = 4;
    Start(tiles);
    const bool answers[] = {true, false, true, true, false, true, false};
    for (int hop = 1; hop <= 7; ++hop) {
        grid->Apply(strip.HopStarted());
        const std::vector<Shown> t = Tiles();
        SCOPED_TRACE("hop " + std::to_string(hop) + " " + Describe(t));
        EXPECT_EQ(t[0], kLocal);
        if (hop >= tiles) {
            EXPECT_EQ(t[1], kZig);
            EXPECT_EQ(t[3], Newest(T::RouterProbing)) << "the newest hop is on the last tile";
            // The hop before it, finished, with its own outcome.
            EXPECT_EQ(t[2], Through(answers[hop - 2] ? T::Router : T::RouterFailed));
        }
        grid->Apply(strip.HopDone(answers[hop - 1]));
    }
    grid->Apply(strip.TraceDone(false));
    const std::vector<Shown> end = {kLocal, kZig, Through(T::Router), Newest(T::ComputerFailed)};
    EXPECT_EQ(Tiles(), end) << Describe(Tiles());
    EXPECT_EQ(strip.Outcome(7), kHopFailed | kTraceEnd);
}

TEST_F(StripFixture, ThreeTileStripKeepsComputerZigzagAndNewest) {
    Start(3);
    for (int hop = 0; hop < 4; ++hop)
        Hop(true);
    grid->Apply(strip.HopStarted());
    EXPECT_EQ(Tiles(), (std::vector<Shown>{kLocal, kZig, Newest(T::RouterProbing)})) << Describe(Tiles());
}

TEST_F(StripFixture, StopDuringAHopEndsOnThatHopsTile) {
    Start(5);
    grid->Apply(strip.HopStarted());
    grid->Apply(strip.TraceDone(false));
    EXPECT_EQ(Tiles(), (std::vector<Shown>{kLocal, Newest(T::ComputerFailed), kEmpty, kEmpty, kEmpty}))
        << "the local computer stays: " << Describe(Tiles());

    Start(5);
    Hop(true);
    grid->Apply(strip.HopStarted());
    grid->Apply(strip.TraceDone(false));
    EXPECT_EQ(Tiles(), (std::vector<Shown>{kLocal, Through(T::Router), Newest(T::ComputerFailed), kEmpty, kEmpty}))
        << Describe(Tiles());
}

TEST_F(StripFixture, ResetDuringAHopStartsTheNextHopAfresh) {
    Start(5);
    Hop(true);
    grid->Apply(strip.HopStarted());
    grid->Apply(strip.Reset());           // the host text was edited
    EXPECT_TRUE(strip.HopDone(true).empty()) << "the answer of a forgotten hop draws nothing";
    grid->Apply(strip.HopStarted());
    EXPECT_EQ(Tiles(), (std::vector<Shown>{kLocal, Newest(T::RouterProbing), kEmpty, kEmpty, kEmpty}))
        << Describe(Tiles());
}

TEST_F(StripFixture, TraceDoneWithoutHopsDrawsNothing) {
    Start(4);
    EXPECT_TRUE(strip.TraceDone(true).empty());
    EXPECT_EQ(strip.State(), TraceStrip::kIdle);
}

TEST(TraceStripSetUp, LastVisibleTileFromTheWidth) {
    const struct {
        int width;
        int lastVisible;
    } cases[] = {{260, 9}, {259, 8}, {104, 3}, {78, 2}, {40, 2}, {0, 2}};
    for (const auto& c : cases) {
        TraceStrip strip;
        EXPECT_FALSE(strip.IsSetUp());
        strip.SetUp(c.width);
        EXPECT_EQ(strip.LastVisibleTile(), c.lastVisible) << "width " << c.width;
    }
}

}  // namespace
}  // namespace corvane
