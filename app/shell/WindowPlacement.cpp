#include "WindowPlacement.h"

#include <algorithm>
#include <cstdint>

namespace corvane {
namespace {

// Edges in 64 bits: saved ints may be anything, and their differences and
// sums must not overflow.
struct Span {
    int64_t begin = 0;
    int64_t end = 0;   // exclusive
    int64_t Length() const { return end - begin; }
};

int64_t Overlap(const Span& a, const Span& b)
{
    return std::max<int64_t>(0, std::min(a.end, b.end) - std::max(a.begin, b.begin));
}

// The span moved (and shortened when it must) to lie within `room`.
Span FitInto(const Span& span, const Span& room)
{
    const int64_t length = std::min(span.Length(), room.Length());
    const int64_t begin = std::clamp(span.begin, room.begin, room.end - length);
    return {begin, begin + length};
}

} // namespace

std::optional<QRect> SafeWindowPlacement(int left, int top, int right, int bottom, const QList<QRect>& screens)
{
    const Span x{left, right}, y{top, bottom};
    if (x.Length() < kMinPlacementWidth || y.Length() < kMinPlacementHeight)
        return std::nullopt;
    const QRect* best = nullptr;
    int64_t bestArea = 0;
    for (const QRect& screen : screens) {
        const Span sx{screen.x(), int64_t{screen.x()} + screen.width()};
        const Span sy{screen.y(), int64_t{screen.y()} + screen.height()};
        const int64_t area = Overlap(x, sx) * Overlap(y, sy);
        if (area > bestArea) {
            best = &screen;
            bestArea = area;
        }
    }
    if (!best)
        return std::nullopt;
    const Span fx = FitInto(x, {best->x(), int64_t{best->x()} + best->width()});
    const Span fy = FitInto(y, {best->y(), int64_t{best->y()} + best->height()});
    return QRect(int(fx.begin), int(fy.begin), int(fx.Length()), int(fy.Length()));
}

} // namespace corvane
