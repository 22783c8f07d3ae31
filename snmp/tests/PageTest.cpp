// The SNMP page, headless: its boxes show the stored values after a restart,
// the "..." button shows the tree of names in place of the output, choosing a
// node fills What, and Start reads a value from snmpd (peer_snmp).
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include "CTPsnmp.h"
#include "JobHarness.h"
#include "platform/Profile.h"
#include "platform/Worker.h"
#include "shell/OutputPane.h"
#include "shell/ResultTreeView.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

class SnmpPageTest : public ::testing::Test {
protected:
    void Make()
    {
        page = std::make_unique<CTPsnmp>(app);
        page->EnsureInitialised();
    }
    template <typename T> T* Find(const char* name) { return page->findChild<T*>(name); }
    QString What() { return Find<QLineEdit>("what")->text(); }

    MemoryProfile profile;
    AppContext app{profile};
    std::unique_ptr<CTPsnmp> page;
};

TEST_F(SnmpPageTest, BoxesShowTheStoredValuesAfterARestart)
{
    Make();
    EXPECT_EQ(Find<QLineEdit>("community")->text(), "public");
    EXPECT_EQ(What(), "*sysInfo") << "the stored What, not the first node of the tree";
    EXPECT_TRUE(Find<QRadioButton>("how1")->isChecked());

    Find<QLineEdit>("community")->setText("secret");
    Find<QLineEdit>("what")->setText("1.3.6.1.2.1.2");
    Find<QRadioButton>("how2")->click();
    // Start saves them; nothing answers there, and Stop ends the wait.
    page->HostBox()->setEditText("127.0.51.99");
    page->StartButton()->click();
    page->StartButton()->click();
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (page->JobRunning() && std::chrono::steady_clock::now() < until)
        QTest::qWait(20);
    FlushOutputPanes();
    EXPECT_TRUE(page->Output()->Text().ends_with("**cancelled**\r\n")) << page->Output()->Text();
    page.reset();

    Make();
    EXPECT_EQ(Find<QLineEdit>("community")->text(), "secret");
    EXPECT_EQ(What(), "1.3.6.1.2.1.2");
    EXPECT_TRUE(Find<QRadioButton>("how2")->isChecked());
    EXPECT_EQ(profile.GetInt("SNMP", "How", -1), 2);
}

// A community handed in with the host (corvane --page SNMP HOST COMMUNITY)
// shows in its box at once, before any Start.
TEST_F(SnmpPageTest, TheCommunityHandedInShowsBeforeStart)
{
    Make();
    page->Model().SetPresetValue("handed-in");
    EXPECT_EQ(Find<QLineEdit>("community")->text(), "handed-in");
}

TEST_F(SnmpPageTest, TheTreeInPlaceOfTheOutputFillsWhat)
{
    Make();
    auto* button = Find<QPushButton>("treeToggle");
    ASSERT_TRUE(button && page->TreeView());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(page->TreeView()->isHidden());
    button->click();
    EXPECT_FALSE(page->TreeView()->isHidden());
    EXPECT_TRUE(page->Output()->isHidden());
    EXPECT_EQ(page->TreeView()->topLevelItem(0)->text(0), "iso");
    EXPECT_EQ(page->TreeView()->currentItem()->text(0), "at") << "the first node shown selected";

    const auto found = page->TreeView()->findItems("sysDescr", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    page->TreeView()->setCurrentItem(found[0]);
    EXPECT_EQ(What(), "1.3.6.1.2.1.1.1");
    button->click();
    EXPECT_TRUE(page->TreeView()->isHidden());
    EXPECT_FALSE(page->Output()->isHidden());
}

TEST_F(SnmpPageTest, StartReadsAValue)
{
    const auto env = test::PeerEnv();
    if (env.count("PEER_ADDR") == 0)
        GTEST_SKIP() << "the snmp peer is not running (needs root)";
    Make();
    Find<QPushButton>("treeToggle")->click();
    page->HostBox()->setEditText(QString::fromStdString(env.at("PEER_ADDR")));
    Find<QLineEdit>("what")->setText("1.3.6.1.2.1.1.5");
    Find<QRadioButton>("how1")->click();
    page->StartButton()->click();
    EXPECT_TRUE(page->TreeView()->isHidden()) << "Start shows the output";
    const auto until = std::chrono::steady_clock::now() + 15s;
    // The button turns back when the window thread takes the job's last notice.
    while ((page->JobRunning() || page->StartButton()->text() != "&Start") && std::chrono::steady_clock::now() < until)
        QTest::qWait(20);
    FlushOutputPanes();
    EXPECT_EQ(page->Output()->Text(), "1.3.6.1.2.1.1.5.0=corvane-agent\r\n");
    EXPECT_EQ(What(), "1.3.6.1.2.1.1.5.0");
    EXPECT_EQ(page->StartButton()->text(), "&Start");
}

// Closing the page while a walk runs: the close notice stops the walk, the
// page goes at once, and the worker's sends to it neither block nor land.
TEST_F(SnmpPageTest, ClosingThePageDuringAWalkWaitsForNothing)
{
    const auto env = test::PeerEnv();
    if (env.count("PEER_ADDR") == 0)
        GTEST_SKIP() << "the snmp peer is not running (needs root)";
    Make();
    page->HostBox()->setEditText(QString::fromStdString(env.at("PEER_ADDR")));
    Find<QLineEdit>("what")->setText("1.3.6.1");
    Find<QRadioButton>("how2")->click();   // Get All Subitems
    page->StartButton()->click();
    const auto until = std::chrono::steady_clock::now() + 15s;
    while (What() == "1.3.6.1" && std::chrono::steady_clock::now() < until)
        QTest::qWait(10);
    ASSERT_NE(What(), "1.3.6.1") << "the walk is under way";
    const auto closing = std::chrono::steady_clock::now();
    page->Model().OnClose();
    page.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - closing, 1s) << "closing waits for no worker";
    EXPECT_TRUE(WaitForWorkers(5s, [] { QTest::qWait(10); })) << "the walk ended after its page went";
}

} // namespace
} // namespace corvane
