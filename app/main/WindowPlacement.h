#pragma once
// The main window's placement as the settings file stores it ("wp." entries of
// section "Settings"). The file may hold anything: nothing read from it is used
// before it is checked.
#include <QList>
#include <QRect>
#include <optional>

namespace corvane {

class Profile;

struct StoredPlacement {
    int showCmd = 0;
    int left = 0;
    int top = 0;
    int right = 0;   // exclusive, as stored
    int bottom = 0;
};

StoredPlacement ReadPlacement(const Profile& profile);
void WritePlacement(Profile& profile, const QRect& normal, bool maximised, bool minimised);

// The normal rectangle to restore, or nothing when the stored one is corrupt
// (a coordinate beyond any screen's range, an empty or negative size), lies
// off every screen in `screens`, or is larger than the screen it lies on.
std::optional<QRect> TrustedNormalRect(const StoredPlacement& stored, const QList<QRect>& screens);
// Only the maximised state (showCmd 3) is restored; any other value means normal.
bool StoredMaximised(const StoredPlacement& stored);

} // namespace corvane
