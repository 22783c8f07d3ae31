#pragma once
// The trace strip's picture as a sequence of tile operations, kept free of Qt
// so the growing and scrolling can be checked without painting. CTraceGfx
// carries the operations out on its off-screen copy.
//
// Tile 0 is the local computer; each probed hop takes the next tile. Once the
// hops no longer fit, tile 1 becomes a zigzag (hidden hops) and the hops
// scroll left, the newest always on the last visible tile.
#include <cstdint>
#include <vector>

namespace corvane {

// Tile pictures, in the order of the strip's image list.
enum class TraceTile : std::uint8_t {
    Computer,
    ComputerFailed,
    ComputerUnknown,
    RouterProbing,
    Router,
    RouterFailed,
    BusLeft,
    BusMiddle,
    BusRight,
    Zigzag,
};
inline constexpr int kTraceTileCount = 10;
inline constexpr int kTraceTileWidth = 26;
inline constexpr int kTraceTileHeight = 31;

struct StripOp {
    enum class Kind : std::uint8_t {
        EraseAll,    // fill the whole strip with the background
        EraseTile,   // fill one tile's column
        Draw,        // draw a picture transparently on a tile
        Scroll,      // move tiles 2.. one tile to the left (onto 1..)
    };
    Kind kind;
    int tile = 0;                           // visible tile: EraseTile, Draw
    TraceTile picture = TraceTile::Computer;  // Draw
    bool operator==(const StripOp&) const = default;
};
using StripOps = std::vector<StripOp>;

// Outcome byte of a tile.
inline constexpr std::uint8_t kHopFailed = 1;
inline constexpr std::uint8_t kTraceEnd = 4;   // added on the trace's last tile

class TraceStrip final {
public:
    static constexpr int kIdle = -1;

    // Takes the strip's width in pixels; comes before any other operation. Three tiles are the least it works
    // with: the computer, the zigzag and the newest hop.
    void SetUp(int clientWidth);
    bool IsSetUp() const { return m_width >= 0; }
    int Width() const { return m_width; }
    int LastVisibleTile() const { return m_lastVisible; }

    int State() const { return m_state; }
    int TileCount() const { return m_tileCount; }
    bool HopPending() const { return m_hopPending; }
    std::uint8_t Outcome(int tile) const;

    // Back to idle with the initial picture: computer, zigzag, computer with
    // a question mark.
    StripOps Reset();
    // A hop is being probed: it gets the next tile with a question mark.
    StripOps HopStarted();
    // The probed hop answered or failed.
    StripOps HopDone(bool answered);
    // The trace ended: the newest tile becomes the target computer.
    StripOps TraceDone(bool reached);

private:
    int Visible(int tile) const;
    void EraseAll(StripOps& ops);
    static void DrawPair(StripOps& ops, int tile, TraceTile bus, TraceTile device);
    void DrawFinishedHop(StripOps& ops, bool scrolled);
    void SetOutcome(int tile, std::uint8_t outcome);

    int m_width = -1;
    int m_lastVisible = -1;
    int m_state = kIdle;
    int m_tileCount = 0;
    bool m_hopPending = false;
    std::vector<std::uint8_t> m_outcomes;
};

}  // namespace corvane
