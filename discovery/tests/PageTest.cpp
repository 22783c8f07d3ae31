// The discovery pages headless: stored options shown after a restart, the
// view buttons, and a run from the button to the result.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include "CToolHostInfo.h"
#include "CToolMeter.h"
#include "CToolScan.h"
#include "IcmpService.h"
#include "shell/FieldFormView.h"
#include "PeerEnv.h"
#include "shell/CFListCtrl.h"
#include "shell/OutputPane.h"

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

bool WaitForIdle(CToolPage& page, std::chrono::seconds limit = 30s)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (page.JobRunning() && std::chrono::steady_clock::now() < until)
        QTest::qWait(20);
    QApplication::processEvents();
    FlushOutputPanes();
    return !page.JobRunning();
}

template <typename T>
T* Find(QWidget& page, const char* name)
{
    T* w = page.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

TEST(MeterPage, TheBoxesShowTheStoredValuesAfterARestart)
{
    const struct { int size, count, timeout, delay, tcp; const char* shown[4]; } cases[] = {
        {2048, 20, 700, 200, 1, {"2048", "20", "700", "200"}},
        {20000, 500, 100, 50, 0, {"16383", "100", "500", "100"}},   // what Start would make of them
    };
    for (const auto& c : cases) {
        MemoryProfile profile;
        profile.WriteInt("Meter", "PktSize", c.size);
        profile.WriteInt("Meter", "PktCount", c.count);
        profile.WriteInt("Meter", "Timeout", c.timeout);
        profile.WriteInt("Meter", "Delay", c.delay);
        profile.WriteInt("Meter", "UseTCP", c.tcp);
        AppContext app{profile};
        CToolMeter page(app);
        page.EnsureInitialised();
        EXPECT_EQ(Find<QLineEdit>(page, "size")->text(), c.shown[0]);
        EXPECT_EQ(Find<QLineEdit>(page, "count")->text(), c.shown[1]);
        EXPECT_EQ(Find<QLineEdit>(page, "timeout")->text(), c.shown[2]);
        EXPECT_EQ(Find<QLineEdit>(page, "delay")->text(), c.shown[3]);
        EXPECT_EQ(Find<QCheckBox>(page, "tcp")->isChecked(), c.tcp == 1);
    }
}

TEST(MeterPage, TheListComesFirstAndTheButtonNamesTheViewShown)
{
    MemoryProfile profile;
    AppContext app{profile};
    CToolMeter page(app);
    page.EnsureInitialised();
    QPushButton* button = Find<QPushButton>(page, "viewToggle");
    EXPECT_TRUE(page.ResultListShown());
    EXPECT_EQ(button->text(), "&List View");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(page.ResultListShown());
    EXPECT_EQ(button->text(), "&Report View");
    FlushOutputPanes();
    EXPECT_EQ(page.Output()->Text().rfind("Note: Reported speed will vary depending on the system that\r\n", 0), 0u);
}

TEST(MeterPage, ATcpRunFromTheButtonFillsTheListAndTheStatusLine)
{
    const std::string echo = DiscPeer("ECHO_ADDR");
    if (echo.empty())
        GTEST_SKIP() << "no discnet peer (needs root)";
    MemoryProfile profile;
    AppContext app{profile};
    CToolMeter page(app);
    page.EnsureInitialised();
    page.HostBox()->setEditText(QString::fromStdString(echo));
    Find<QLineEdit>(page, "size")->setText("2000");
    Find<QLineEdit>(page, "count")->setText("2");
    Find<QLineEdit>(page, "delay")->setText("0");
    Find<QCheckBox>(page, "tcp")->setChecked(true);
    QTest::mouseClick(Find<QPushButton>(page, "start"), Qt::LeftButton);
    EXPECT_EQ(Find<QPushButton>(page, "start")->text(), "&Stop");
    ASSERT_TRUE(WaitForIdle(page));
    EXPECT_EQ(Find<QPushButton>(page, "start")->text(), "&Start");
    EXPECT_EQ(Find<QLineEdit>(page, "delay")->text(), "100");
    EXPECT_EQ(profile.GetInt("Meter", "Delay", 0), 100);
    EXPECT_EQ(profile.GetString("Meter", "Name0"), echo);
    CFListCtrl* list = page.ResultList();
    ASSERT_EQ(list->RowCount(), 2);
    EXPECT_EQ(list->ItemText(0, 0), "1");
    EXPECT_EQ(list->ItemText(0, 1).right(2), " B");
    EXPECT_EQ(list->ItemText(1, 5), "Success");
    EXPECT_TRUE(page.StatusLine()->text().startsWith("2 packets, 6000 bytes in ")) << page.StatusLine()->text().toStdString();
    EXPECT_EQ(page.PrintTitle(), QString::fromStdString("Throughput " + echo));
}

TEST(InfoPage, TheFormComesFirstAndTheHostHistoryIsBackAfterARestart)
{
    MemoryProfile profile;
    profile.WriteString("Info", "Name0", "alpha.disc.test");
    profile.WriteString("Info", "Name1", "198.51.100.131");
    AppContext app{profile};
    CToolHostInfo page(app);
    page.EnsureInitialised();
    EXPECT_EQ(page.HostBox()->currentText(), "alpha.disc.test");
    EXPECT_EQ(page.HostBox()->count(), 2);
    ASSERT_NE(page.FieldsView(), nullptr);
    EXPECT_EQ(page.Model().Shown(), ShownView::Fields);
    QPushButton* button = Find<QPushButton>(page, "viewToggle");
    EXPECT_EQ(button->text(), "&List View");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(page.Model().Shown(), ShownView::Report);
    EXPECT_EQ(button->text(), "&Report View");
    // The contact is a field of several lines.
    page.Model().Fields()->SetField("contact", "Technical Contact:\r\nRoe, Bo\r\n");
    EXPECT_NE(page.findChild<QPlainTextEdit*>("contact"), nullptr);
    EXPECT_EQ(page.findChild<QPlainTextEdit*>("contact")->toPlainText(), "Technical Contact:\nRoe, Bo\n");
}

TEST(ScanPage, StoredFieldsAreBackAfterARestartAndThePortFieldsFollowScanPorts)
{
    MemoryProfile profile;
    profile.WriteInt("Scan", "Timeout", 750);
    profile.WriteInt("Scan", "Port1", 20);
    profile.WriteInt("Scan", "Port2", 25);
    AppContext app{profile};
    CToolScan page(app);
    page.EnsureInitialised();
    EXPECT_EQ(Find<QLineEdit>(page, "timeout")->text(), "750");
    EXPECT_EQ(Find<QLineEdit>(page, "Port1")->text(), "20");
    EXPECT_EQ(Find<QLineEdit>(page, "Port2")->text(), "25");
    EXPECT_TRUE(Find<QCheckBox>(page, "allip")->isChecked()) << "ticked when the page is created";
    EXPECT_TRUE(Find<QLineEdit>(page, "start")->text().endsWith(".1"));
    EXPECT_TRUE(Find<QLineEdit>(page, "end")->text().endsWith(".254"));
    EXPECT_FALSE(Find<QLineEdit>(page, "Port1")->isEnabled());
    EXPECT_TRUE(Find<QCheckBox>(page, "http")->isEnabled());
    Find<QCheckBox>(page, "ports")->setChecked(true);
    EXPECT_TRUE(Find<QLineEdit>(page, "Port1")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>(page, "Port2")->isEnabled());
    for (const char* box : {"http", "resolve", "allip", "snmp"})
        EXPECT_FALSE(Find<QCheckBox>(page, box)->isEnabled()) << box;
}

TEST(ScanPage, ARefusedRangeShowsItsMessageAndStoresThePortsAtOnce)
{
    MemoryProfile profile;
    AppContext app{profile};
    CToolScan page(app);
    page.EnsureInitialised();
    Find<QLineEdit>(page, "start")->setText("127.0.53.30");
    Find<QLineEdit>(page, "end")->setText("53.20");
    Find<QLineEdit>(page, "Port1")->setText("7");
    bool shown = false;
    QTimer::singleShot(200, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                shown = box->text() == "Beginning Address must be less that the Ending Address!";
                box->accept();
            }
    });
    QTest::mouseClick(Find<QPushButton>(page, "start"), Qt::LeftButton);
    QTest::qWait(300);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(page.JobRunning());
    EXPECT_EQ(profile.GetInt("Scan", "Port1", 0), 7);
}

TEST(ScanPage, ALoopbackSweepFromTheButtonEndsOnTheResultText)
{
    if (!LoadIcmpService())
        GTEST_SKIP() << IcmpServiceUnavailableReason();
    MemoryProfile profile;
    AppContext app{profile};
    CToolScan page(app);
    page.EnsureInitialised();
    // Loopback only: 127.0.53.1 to .3 all answer.
    Find<QLineEdit>(page, "start")->setText("127.0.53.1");
    Find<QLineEdit>(page, "end")->setText("53.3");
    QTest::mouseClick(Find<QPushButton>(page, "start"), Qt::LeftButton);
    ASSERT_TRUE(WaitForIdle(page));
    EXPECT_EQ(page.Model().Shown(), ShownView::SecondPane);
    FlushOutputPanes();
    EXPECT_EQ(page.SecondOutput()->Text(), "127.000.053.001\r\n127.000.053.002\r\n127.000.053.003\r\n");
    EXPECT_EQ(page.StatusLine()->text(), "scan exit at 127.0.53.3");
    EXPECT_EQ(page.PrintTitle(), "Scan 127.0.53.1 - 127.0.53.3");
}

} // namespace
} // namespace corvane::test
