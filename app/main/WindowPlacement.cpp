#include "WindowPlacement.h"

#include <cstdint>
#include "platform/Profile.h"

namespace corvane {
namespace {

const char* const kSettings = "Settings";
constexpr int kShowMaximised = 3;
// Window systems keep coordinates in 16 bits; anything beyond is not a place.
constexpr std::int64_t kMaxCoordinate = 32767;

bool InRange(std::int64_t v) { return v >= -kMaxCoordinate && v <= kMaxCoordinate; }

// The screen holding most of `r` (an empty rectangle when none touches it).
QRect BestScreen(const QRect& r, const QList<QRect>& screens)
{
    QRect best;
    std::int64_t bestArea = 0;
    for (const QRect& s : screens) {
        const QRect common = r.intersected(s);
        const std::int64_t area = std::int64_t(common.width()) * common.height();
        if (!common.isEmpty() && area > bestArea) {
            best = s;
            bestArea = area;
        }
    }
    return best;
}

} // namespace

StoredPlacement ReadPlacement(const Profile& p)
{
    return {p.GetInt(kSettings, "wp.showCmd", 0), p.GetInt(kSettings, "wp.left", 0), p.GetInt(kSettings, "wp.top", 0),
            p.GetInt(kSettings, "wp.right", 0), p.GetInt(kSettings, "wp.bottom", 0)};
}

void WritePlacement(Profile& p, const QRect& normal, bool maximised, bool minimised)
{
    p.WriteInt(kSettings, "wp.showCmd", maximised ? kShowMaximised : minimised ? 2 : 1);
    p.WriteInt(kSettings, "wp.flags", 0);
    p.WriteInt(kSettings, "wp.ptMinPosition.x", -1);
    p.WriteInt(kSettings, "wp.ptMinPosition.y", -1);
    p.WriteInt(kSettings, "wp.ptMaxPosition.x", -1);
    p.WriteInt(kSettings, "wp.ptMaxPosition.y", -1);
    p.WriteInt(kSettings, "wp.left", normal.left());
    p.WriteInt(kSettings, "wp.top", normal.top());
    p.WriteInt(kSettings, "wp.right", normal.right() + 1);
    p.WriteInt(kSettings, "wp.bottom", normal.bottom() + 1);
}

std::optional<QRect> TrustedNormalRect(const StoredPlacement& s, const QList<QRect>& screens)
{
    // Checked in 64 bits: any two stored ints subtract there without overflow.
    const std::int64_t left = s.left, top = s.top, right = s.right, bottom = s.bottom;
    if (!InRange(left) || !InRange(top) || !InRange(right) || !InRange(bottom))
        return std::nullopt;
    if (right <= left || bottom <= top)
        return std::nullopt;
    const QRect rect(int(left), int(top), int(right - left), int(bottom - top));
    const QRect screen = BestScreen(rect, screens);
    if (screen.isEmpty() || rect.width() > screen.width() || rect.height() > screen.height())
        return std::nullopt;
    return rect;
}

bool StoredMaximised(const StoredPlacement& s) { return s.showCmd == kShowMaximised; }

} // namespace corvane
