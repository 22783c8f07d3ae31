// The window at 200 % (the test runs with QT_SCALE_FACTOR=2): with every page
// built it still fits a screen 1280 pixels wide, and it has its icon.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <gtest/gtest.h>
#include "main/CToolDlg.h"
#include "main/CToolSheet.h"
#include "shell/CToolPage.h"

namespace corvane {
namespace {

constexpr int kScreenWidth = 1280;

TEST(HighDpi, TheWindowFitsAScreen1280PixelsWideAt200Percent)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
    MemoryProfile profile;
    AppContext app{profile};
    CToolDlg window(app);
    window.show();
    for (int i = 0; i < window.Sheet()->count(); ++i)
        window.Sheet()->SetActiveIndex(i);   // every page built, each counts for the minimum
    EXPECT_EQ(window.findChildren<CToolPage*>().size(), window.Sheet()->count());
    QCoreApplication::processEvents();
    const int limit = kScreenWidth / 2;
    for (CToolPage* page : window.findChildren<CToolPage*>())
        EXPECT_LE(page->minimumSizeHint().width(), limit) << page->Caption().toStdString();
    EXPECT_LE(window.minimumSizeHint().width(), limit);
    EXPECT_LE(window.minimumWidth(), limit);
    EXPECT_GT(window.Sheet()->tabBar()->sizeHint().width(), window.Sheet()->tabBar()->minimumSizeHint().width())
        << "the tab bar scrolls instead of widening the window";
    EXPECT_FALSE(window.windowIcon().pixmap(32).isNull());
}

} // namespace
} // namespace corvane
