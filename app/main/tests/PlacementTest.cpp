// The window placement read back from the settings file, whatever it holds.
#include <QGuiApplication>
#include <QScreen>
#include <climits>
#include <gtest/gtest.h>
#include "main/CToolDlg.h"
#include "main/WindowPlacement.h"
#include "platform/Profile.h"

namespace corvane {
namespace {

TEST(WindowPlacement, OnlyASaneRectangleOnSomeScreenIsTrusted)
{
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    struct Case {
        StoredPlacement stored;
        std::optional<QRect> want;
    };
    const Case cases[] = {
        {{1, 100, 100, 900, 700}, QRect(100, 100, 800, 600)},
        {{1, -300, -20, 500, 580}, QRect(-300, -20, 800, 600)},          // partly off the left edge
        {{1, 2000, 100, 2800, 700}, QRect(2000, 100, 800, 600)},         // the second screen
        {{0, 0, 0, 0, 0}, std::nullopt},                                 // never saved
        {{1, 5000, 5000, 5800, 5600}, std::nullopt},                     // off every screen
        {{1, 100, 1100, 900, 1700}, std::nullopt},                       // below both
        {{1, 900, 100, 100, 700}, std::nullopt},                         // right of its own right edge
        {{1, 100, 100, 100, 700}, std::nullopt},                         // no width
        {{1, 0, 0, 3000, 1000}, std::nullopt},                           // wider than its screen
        {{1, INT_MIN, 0, 800, 600}, std::nullopt},                       // a signed overflow once
        {{1, 0, 0, INT_MAX, 600}, std::nullopt},
        {{1, INT_MIN, INT_MIN, INT_MAX, INT_MAX}, std::nullopt},
        {{1, INT_MAX, INT_MAX, INT_MIN, INT_MIN}, std::nullopt},
        {{1, 40000, 0, 40800, 600}, std::nullopt},                       // beyond any window system's range
    };
    for (const Case& c : cases) {
        const StoredPlacement& s = c.stored;
        EXPECT_EQ(TrustedNormalRect(s, screens), c.want) << s.left << "," << s.top << " " << s.right << "," << s.bottom;
    }
    EXPECT_FALSE(TrustedNormalRect({1, 100, 100, 900, 700}, {}).has_value()) << "no screen at all";
    for (auto [showCmd, maximised] : {std::pair{3, true}, {1, false}, {2, false}, {INT_MIN, false}, {INT_MAX, false}})
        EXPECT_EQ(StoredMaximised({showCmd, 0, 0, 0, 0}), maximised) << showCmd;
}

TEST(WindowPlacement, TheWindowRestoresWhatItSavedAndIgnoresJunk)
{
    MemoryProfile profile;
    AppContext app{profile};
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize fresh = CToolDlg(app).size();
    const QRect placed(screen.topLeft() + QPoint(10, 20), fresh);
    {
        CToolDlg window(app);
        window.setGeometry(placed);
        window.close();
    }
    EXPECT_EQ(CToolDlg(app).geometry(), placed);

    profile.WriteInt("Settings", "wp.left", INT_MIN);
    profile.WriteInt("Settings", "wp.right", INT_MAX);
    profile.WriteInt("Settings", "wp.showCmd", 3);
    CToolDlg junk(app);
    EXPECT_EQ(junk.size(), fresh);
    EXPECT_FALSE(junk.windowState() & Qt::WindowMaximized);
}

} // namespace
} // namespace corvane
