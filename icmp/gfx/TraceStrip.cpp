#include "gfx/TraceStrip.h"

#include <algorithm>

namespace corvane {

namespace {
constexpr int kMinLastVisible = 2;
constexpr int kZigzagTile = 1;

StripOp Erase(int tile) { return {StripOp::Kind::EraseTile, tile}; }
StripOp Draw(int tile, TraceTile picture) { return {StripOp::Kind::Draw, tile, picture}; }
}  // namespace

void TraceStrip::SetUp(int clientWidth) {
    m_width = std::max(clientWidth, 0);
    m_lastVisible = std::max(m_width / kTraceTileWidth - 1, kMinLastVisible);
    m_state = kIdle;
}

std::uint8_t TraceStrip::Outcome(int tile) const {
    if (tile < 0 || tile >= static_cast<int>(m_outcomes.size()))
        return 0;
    return m_outcomes[static_cast<std::size_t>(tile)];
}

StripOps TraceStrip::Reset() {
    StripOps ops;
    EraseAll(ops);
    return ops;
}

StripOps TraceStrip::HopStarted() {
    StripOps ops;
    if (m_tileCount == 0) {
        EraseAll(ops);
        DrawPair(ops, 0, TraceTile::BusLeft, TraceTile::Computer);
        ops.push_back(Erase(1));
        ops.push_back(Erase(2));
        m_tileCount = 1;
    } else {
        const bool scroll = m_tileCount > m_lastVisible;
        if (scroll) {
            ops.push_back({StripOp::Kind::Scroll});
            ops.push_back(Erase(kZigzagTile));
            ops.push_back(Draw(kZigzagTile, TraceTile::Zigzag));
            ops.push_back(Erase(m_lastVisible));
        }
        DrawFinishedHop(ops, scroll);
    }
    DrawPair(ops, Visible(m_tileCount), TraceTile::BusRight, TraceTile::RouterProbing);
    m_hopPending = true;
    return ops;
}

StripOps TraceStrip::HopDone(bool answered) {
    StripOps ops;
    if (!m_hopPending)   // a reset came between the hop's start and its end
        return ops;
    m_state = answered ? 1 : 0;
    DrawPair(ops, Visible(m_tileCount), TraceTile::BusRight,
             answered ? TraceTile::Router : TraceTile::RouterFailed);
    SetOutcome(m_tileCount, answered ? 0 : kHopFailed);
    ++m_tileCount;
    m_hopPending = false;
    return ops;
}

StripOps TraceStrip::TraceDone(bool reached) {
    StripOps ops;
    if (m_tileCount == 0)
        return ops;
    // A trace stopped while a hop was out ends on that hop's tile.
    const int last = m_hopPending ? m_tileCount : m_tileCount - 1;
    m_state = reached ? 1 : 0;
    SetOutcome(last, static_cast<std::uint8_t>((reached ? 0 : kHopFailed) | kTraceEnd));
    ops.push_back(Erase(Visible(last)));
    DrawPair(ops, Visible(last), TraceTile::BusRight,
             reached ? TraceTile::Computer : TraceTile::ComputerFailed);
    m_tileCount = last + 1;
    m_hopPending = false;
    return ops;
}

int TraceStrip::Visible(int tile) const {
    return std::min(tile, m_lastVisible);
}

// Always forgets the run, also while idle: a reset between a hop's start and
// its answer must not leave a half-counted hop behind.
void TraceStrip::EraseAll(StripOps& ops) {
    m_state = kIdle;
    m_tileCount = 0;
    m_hopPending = false;
    m_outcomes.clear();
    ops.push_back({StripOp::Kind::EraseAll});
    DrawPair(ops, 0, TraceTile::BusLeft, TraceTile::Computer);
    ops.push_back(Draw(kZigzagTile, TraceTile::Zigzag));
    DrawPair(ops, 2, TraceTile::BusRight, TraceTile::ComputerUnknown);
}

void TraceStrip::DrawPair(StripOps& ops, int tile, TraceTile bus, TraceTile device) {
    ops.push_back(Draw(tile, bus));
    ops.push_back(Draw(tile, device));
}

// The hop before the new one gets a through bus and its final router. After
// a scroll it sits left of the last visible tile; on a three-tile strip that
// is the zigzag, which hides it.
void TraceStrip::DrawFinishedHop(StripOps& ops, bool scrolled) {
    const int previous = m_tileCount - 1;
    if (previous < 1)   // tile 0 is the local computer, never a hop
        return;
    const int tile = scrolled ? m_lastVisible - 1 : Visible(previous);
    if (tile == kZigzagTile && scrolled)
        return;
    const bool failed = (Outcome(previous) & kHopFailed) != 0;
    DrawPair(ops, tile, TraceTile::BusMiddle, failed ? TraceTile::RouterFailed : TraceTile::Router);
}

void TraceStrip::SetOutcome(int tile, std::uint8_t outcome) {
    const auto index = static_cast<std::size_t>(tile);
    if (index >= m_outcomes.size())
        m_outcomes.resize(index + 1, 0);
    m_outcomes[index] = outcome;
}

}  // namespace corvane
