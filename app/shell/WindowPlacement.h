#pragma once
// Where the main window goes from the placement saved at the last close. The
// saved numbers are untrusted: the settings file is the user's to edit, and the
// screens may have changed since (a monitor unplugged, another resolution).
#include <QList>
#include <QRect>
#include <optional>

namespace corvane {

// A saved size below this is taken as damaged rather than restored.
constexpr int kMinPlacementWidth = 200;
constexpr int kMinPlacementHeight = 150;

// The window rectangle for the saved edges (right and bottom exclusive, as
// saved) on screens with the given available geometries. None, so that the
// window keeps its default place, when the saved rectangle is too small or
// lies on no screen. Otherwise the saved rectangle, put on the screen it
// overlaps most: no larger than that screen, and moved wholly onto it. Any
// int is accepted; nothing overflows.
std::optional<QRect> SafeWindowPlacement(int left, int top, int right, int bottom, const QList<QRect>& screens);

} // namespace corvane
