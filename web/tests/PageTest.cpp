// The HTML and Time pages from button to result, headless, in the web
// peer's namespace (nginx and inetd's time service on 127.0.52.1), and
// their boxes after a restart. The window thread stays free while a fetch
// runs; Stop ends a stalled TLS handshake within a second.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include "CToolHtml.h"
#include "CToolTime.h"
#include "TextFixtures.h"
#include "WebPeer.h"
#include "shell/CFListCtrl.h"
#include "shell/OutputPane.h"

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

QPushButton* Start(CToolPage& page) { return page.findChild<QPushButton*>("start"); }
QComboBox* Box(CToolPage& page, const char* name) { return page.findChild<QComboBox*>(name); }
QRadioButton* Radio(CToolPage& page, const char* name) { return page.findChild<QRadioButton*>(name); }

std::string Text(CToolPage& page)
{
    FlushOutputPanes();
    return page.Output()->Text();
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < until)
        QTest::qWait(20);
    return done();
}

class WebPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!InWebNamespace())
            GTEST_SKIP() << "needs the web peer's namespace (root)";
    }
    MemoryProfile profile;
    AppContext app{profile};
};

TEST_F(WebPageTest, HtmlFromButtonToPaneFormattedThenRaw)
{
    CToolHtml page(app);
    page.EnsureInitialised();
    ASSERT_TRUE(Radio(page, "display1")->isChecked()) << "Formatted when the page is created";
    EXPECT_EQ(Radio(page, "display0")->text(), "Raw ");
    QSignalSpy ended(&page, &CToolPage::jobEnded);
    Box(page, "host")->setEditText("http://right.web.test/p");
    QTest::mouseClick(Start(page), Qt::LeftButton);
    EXPECT_EQ(Start(page)->text(), "&Stop");
    ASSERT_TRUE(ended.count() > 0 || ended.wait(15000));
    EXPECT_TRUE(Text(page).ends_with("\r\n<html>\r\n<body>\r\n<h1>right site</h1>\r\n<p>path /p</p></body></html>\r\n\r\n"))
        << Text(page);
    EXPECT_EQ(Start(page)->text(), "&Start");
    EXPECT_EQ(page.PrintTitle(), "HTML http://right.web.test/p");

    page.Clear();
    Radio(page, "display0")->click();
    Box(page, "host")->setEditText("https://right.web.test/");
    QTest::mouseClick(Start(page), Qt::LeftButton);
    ASSERT_TRUE(ended.count() > 1 || ended.wait(15000));
    EXPECT_TRUE(Text(page).starts_with("HTTP/1.1 200 OK\r\n")) << Text(page);
    EXPECT_TRUE(Text(page).ends_with("\r\n<html><b>secure right site</b><i>right.web.test</i></html>\r\n\r\n"))
        << Text(page);
}

TEST_F(WebPageTest, HtmlStopEndsAStalledHandshakeWithinASecond)
{
    TextServer silent([](Peer& p) { p.WaitForClose(20000); }, kPagesAddr);
    CToolHtml page(app);
    page.EnsureInitialised();
    QSignalSpy ended(&page, &CToolPage::jobEnded);
    Box(page, "host")->setEditText(QString("https://%1:%2/").arg(kPagesAddr).arg(silent.Port()));
    QTest::mouseClick(Start(page), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return silent.Connections() == 1; }, 5s)) << Text(page);
    QTest::qWait(300);
    ASSERT_TRUE(page.JobRunning()) << "the window thread turns while the handshake waits";
    const auto stopped = std::chrono::steady_clock::now();
    QTest::mouseClick(Start(page), Qt::LeftButton);
    ASSERT_TRUE(ended.count() > 0 || ended.wait(5000));
    EXPECT_LT(Since(stopped), 1000ms);
    EXPECT_EQ(Text(page), "\r\n");
}

TEST_F(WebPageTest, HtmlBoxesShowTheStoredUrlAfterARestart)
{
    {
        CToolHtml page(app);
        page.EnsureInitialised();
        EXPECT_EQ(Box(page, "host")->currentText(), "http://localhost/") << "the start address";
        Radio(page, "display0")->click();
        Box(page, "host")->setEditText("http://nosuch.web.test/stored");
        QSignalSpy ended(&page, &CToolPage::jobEnded);
        QTest::mouseClick(Start(page), Qt::LeftButton);
        ASSERT_TRUE(ended.count() > 0 || ended.wait(15000));
        EXPECT_EQ(Text(page), "Name not resolved\r\n\r\n");
    }
    CToolHtml again(app);
    again.EnsureInitialised();
    EXPECT_EQ(Box(again, "host")->currentText(), "http://nosuch.web.test/stored");
    EXPECT_EQ(Box(again, "host")->itemText(0), "http://nosuch.web.test/stored");
    EXPECT_TRUE(Radio(again, "display1")->isChecked()) << "every page starts Formatted";
}

TEST_F(WebPageTest, TimeFromButtonToRowAndBoxesAfterARestart)
{
    {
        CToolTime page(app);
        page.EnsureInitialised();
        EXPECT_EQ(Box(page, "host")->currentText(), "time.nist.gov");
        EXPECT_EQ(Box(page, "host")->count(), 5) << "the five built-in servers";
        QComboBox* offset = Box(page, "offset");
        ASSERT_NE(offset, nullptr);
        EXPECT_EQ(offset->count(), 25);
        EXPECT_EQ(offset->currentText(), "0");
        EXPECT_TRUE(page.StatusLine()->text().startsWith("Local System Time: "));
        Box(page, "host")->setEditText("time.web.test");
        offset->setCurrentText("+100");
        QTest::mouseClick(Start(page), Qt::LeftButton);
        CFListCtrl* list = page.ResultList();
        ASSERT_TRUE(WaitFor([&] { return list->RowCount() == 1 && list->ItemText(0, 4) == "Success"; }));
        EXPECT_EQ(list->ItemText(0, 3), "1 hours");
        EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull()) << "the green disc";
        EXPECT_EQ(Start(page)->text(), "&Start");
        ASSERT_TRUE(WaitFor([&] { return !page.JobRunning(); }));
        offset->setCurrentText("0");
        Box(page, "host")->setEditText("other");
        emit list->itemClicked(list->topLevelItem(0), 0);
        EXPECT_EQ(Box(page, "host")->currentText(), "time.web.test") << "a click on a row fills the boxes";
        EXPECT_EQ(offset->currentText(), "+100");
    }
    CToolTime again(app);
    again.EnsureInitialised();
    EXPECT_EQ(Box(again, "host")->currentText(), "time.web.test");
    EXPECT_EQ(Box(again, "host")->count(), 6);
    EXPECT_FALSE(again.findChild<QCheckBox*>("sync")->isChecked());
}

} // namespace
} // namespace corvane::test
