// The WinNet page, headless: its box offers the keywords and shows "all"
// whenever the page is set up (nothing is stored), and a walk runs from the
// button to the pane against smbd inside the peer's client namespace while
// the window thread keeps turning.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include "CToolMisc.h"
#include "PeerEnv.h"
#include "shell/BusyIndicator.h"
#include "shell/OutputPane.h"

namespace corvane::test {
namespace {

QComboBox* ItemsBox(CToolPage& page) { return page.findChild<QComboBox*>(kNetworkItemsOption); }
QPushButton* Start(CToolPage& page) { return page.findChild<QPushButton*>("start"); }

TEST(WinNetPage, TheBoxOffersTheKeywordsAndShowsAllAfterARestart)
{
    MemoryProfile profile;
    AppContext app{profile};
    for (int run = 0; run < 2; ++run) {
        CToolMisc page(app);
        page.EnsureInitialised();
        QComboBox* box = ItemsBox(page);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isEditable());
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        EXPECT_EQ(items, QStringList({"all", "domains", "networks", "servers", "shares"}));
        EXPECT_EQ(box->currentText(), "all") << "run " << run;
        EXPECT_EQ(page.findChild<QLabel*>(QString(kNetworkItemsOption) + "Label")->text(), "Network Items: ");
        EXPECT_EQ(page.findChild<QComboBox*>("host"), nullptr) << "no host box";
        box->setEditText("shares");   // what the user chose before the restart
    }
}

TEST(WinNetPage, AWalkFromButtonToPane)
{
    if (!InWinNetNamespace())
        GTEST_SKIP() << "needs the winnet peer's client namespace (root)";
    StallerLock lock(false);
    MemoryProfile profile;
    AppContext app{profile};
    CToolMisc page(app);
    page.EnsureInitialised();
    QSignalSpy ended(&page, &CToolPage::jobEnded);
    ItemsBox(page)->setEditText("domains");
    QTest::mouseClick(Start(page), Qt::LeftButton);
    EXPECT_EQ(Start(page)->text(), "&Stop");
    EXPECT_TRUE(page.findChild<BusyIndicator*>()->Running());
    bool turned = false;
    QTimer::singleShot(0, &page, [&] { turned = page.JobRunning(); });
    QTest::qWait(50);
    EXPECT_TRUE(turned) << "the window thread turns while the walk runs";
    ASSERT_TRUE(ended.count() > 0 || ended.wait(30000));
    FlushOutputPanes();
    EXPECT_EQ(page.Output()->Text(), "CVGROUP\r\n");
    EXPECT_EQ(Start(page)->text(), "&Start");
    EXPECT_FALSE(page.findChild<BusyIndicator*>()->Running());
    EXPECT_EQ(page.PrintTitle(), "WinNet domains");
}

} // namespace
} // namespace corvane::test
