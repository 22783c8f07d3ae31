// The Finger, Whois and Quote pages from button to pane, headless, inside the
// textproto peer's namespace: in.fingerd and fortune on peer.corvane.test,
// our whois and silent servers on the services' own ports of
// pages.corvane.test. The window thread must stay free while a job runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>
#include "CToolFinger.h"
#include "CToolQuote.h"
#include "CToolWhois.h"
#include "FingerJob.h"
#include "PeerEnv.h"
#include "QuoteJob.h"
#include "TextFixtures.h"
#include "WhoisJob.h"
#include "shell/BusyIndicator.h"
#include "shell/OutputPane.h"

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kOwnAddr = "127.0.37.81";
constexpr const char* kOwnName = "pages.corvane.test";
// The Stop case's silent servers, apart from the other cases' servers.
constexpr const char* kStopAddr = "127.0.37.85";
constexpr const char* kStopName = "pagestops.corvane.test";

class TextPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!InTextNamespace())
            GTEST_SKIP() << "needs the textproto peer's namespace (root)";
    }

    template <typename Page>
    std::unique_ptr<Page> Make()
    {
        auto page = std::make_unique<Page>(app);
        page->EnsureInitialised();
        return page;
    }

    static QPushButton* Start(CToolPage& page) { return page.findChild<QPushButton*>("start"); }
    static QComboBox* Box(CToolPage& page, const char* name) { return page.findChild<QComboBox*>(name); }
    static bool Animating(CToolPage& page) { return page.findChild<BusyIndicator*>()->Running(); }
    static std::string Text(CToolPage& page)
    {
        FlushOutputPanes();
        return page.Output()->Text();
    }

    // True when the window thread turns (a zero timer fires) while the job runs.
    static bool TurnsWhileRunning(CToolPage& page)
    {
        bool turned = false;
        QTimer::singleShot(0, &page, [&] { turned = page.JobRunning(); });
        QTest::qWait(50);
        return turned;
    }

    MemoryProfile profile;
    AppContext app{profile};
};

TEST_F(TextPageTest, FingerFromButtonToPane)
{
    auto page = Make<CToolFinger>();
    EXPECT_EQ(page->findChild<QLabel*>("hostLabel")->text(), "Fin&ger String:");
    QSignalSpy ended(page.get(), &CToolPage::jobEnded);
    Box(*page, "host")->setEditText("root@peer.corvane.test");
    QTest::mouseClick(Start(*page), Qt::LeftButton);
    EXPECT_EQ(Start(*page)->text(), "&Stop");
    EXPECT_TRUE(Animating(*page));
    ASSERT_TRUE(ended.count() > 0 || ended.wait(20000));
    EXPECT_NE(Text(*page).find("Login: root"), std::string::npos) << Text(*page);
    EXPECT_TRUE(Text(*page).ends_with("\r\n**complete**\r\n"));
    EXPECT_EQ(Start(*page)->text(), "&Start");
    EXPECT_FALSE(Animating(*page));
    EXPECT_EQ(Box(*page, "host")->itemText(0), "root@peer.corvane.test");
}

TEST_F(TextPageTest, WhoisFromButtonToPane)
{
    WhoisFixture server({{"corvane.example", "Domain Name: CORVANE.EXAMPLE\r\n"}}, kOwnAddr, kWhoisPort);
    ASSERT_EQ(server.Port(), kWhoisPort);
    auto page = Make<CToolWhois>();
    QComboBox* servers = page->ServerBox();
    ASSERT_EQ(servers, Box(*page, "server"));
    EXPECT_EQ(servers->currentText(), "whois.verisign-grs.com");
    EXPECT_EQ(servers->count(), 6);
    QSignalSpy ended(page.get(), &CToolPage::jobEnded);
    Box(*page, "host")->setEditText("corvane.example");
    servers->setEditText(kOwnName);
    QTest::mouseClick(Start(*page), Qt::LeftButton);
    ASSERT_TRUE(ended.count() > 0 || ended.wait(20000));
    EXPECT_EQ(Text(*page), "Domain Name: CORVANE.EXAMPLE\r\n\r\n**complete**\r\n");
    EXPECT_EQ(servers->itemText(0), kOwnName);
    EXPECT_EQ(servers->count(), 7);
    EXPECT_EQ(page->PrintTitle(), QString("Whois corvane.example at ") + kOwnName);
}

TEST_F(TextPageTest, QuoteFromButtonToPane)
{
    auto page = Make<CToolQuote>();
    EXPECT_EQ(Box(*page, "host")->currentText(), "djxmmx.net");
    QSignalSpy ended(page.get(), &CToolPage::jobEnded);
    Box(*page, "host")->setEditText("peer.corvane.test");
    QTest::mouseClick(Start(*page), Qt::LeftButton);
    ASSERT_TRUE(ended.count() > 0 || ended.wait(20000));
    EXPECT_EQ(Text(*page), "A quote of the day for Corvane's tests,\r\n<9>indented with a tab.\r\n\r\n");
    EXPECT_EQ(page->StatusLine()->text(), "completed");
    EXPECT_EQ(Start(*page)->text(), "&Start");
}

// Stop while the job waits for a connect that never completes or on a
// silent server: the window thread turns meanwhile, the job ends within a
// second or two of the Stop, and the button comes back.
TEST_F(TextPageTest, StopEndsAJobThatWaits)
{
    TextServer silentFinger([](Peer& p) { p.WaitForClose(); }, kStopAddr, kFingerPort);
    TextServer silentWhois([](Peer& p) { p.WaitForClose(); }, kStopAddr, kWhoisPort);
    TextServer silentQuote([](Peer& p) { p.WaitForClose(); }, kStopAddr, kQuotePort);
    ASSERT_EQ(silentFinger.Port(), kFingerPort);
    ASSERT_EQ(silentWhois.Port(), kWhoisPort);
    ASSERT_EQ(silentQuote.Port(), kQuotePort);
    auto finger = Make<CToolFinger>();
    Box(*finger, "host")->setEditText(QString("q@") + kStopName);
    auto blackhole = Make<CToolFinger>();
    Box(*blackhole, "host")->setEditText("q@blackhole.corvane.test");
    auto whois = Make<CToolWhois>();
    Box(*whois, "host")->setEditText("q");
    whois->ServerBox()->setEditText(kStopName);
    auto quote = Make<CToolQuote>();
    Box(*quote, "host")->setEditText(kStopName);
    struct Case {
        CToolPage* page;
        TextServer* server;   // none: the connect waits
        std::string after;
    } cases[] = {
        {blackhole.get(), nullptr, "\r\n**cancelled**\r\n"},
        {finger.get(), &silentFinger, "\r\n**cancelled**\r\n"},
        {whois.get(), &silentWhois, "\r\n**cancelled**\r\n"},
        {quote.get(), &silentQuote, ""},
    };
    for (const auto& c : cases) {
        const std::string what = c.page->Caption().toStdString() + (c.server ? "" : " (connect)");
        QSignalSpy ended(c.page, &CToolPage::jobEnded);
        QTest::mouseClick(Start(*c.page), Qt::LeftButton);
        for (int i = 0; i < 100 && c.server && c.server->Connections() == 0; ++i)
            QTest::qWait(50);
        ASSERT_TRUE(!c.server || c.server->Connections() == 1) << what;
        QTest::qWait(300);
        EXPECT_TRUE(TurnsWhileRunning(*c.page)) << what << ": the window thread waited for the job";
        const std::string shown = Text(*c.page);
        const auto stopped = std::chrono::steady_clock::now();
        QTest::mouseClick(Start(*c.page), Qt::LeftButton);
        ASSERT_TRUE(ended.count() > 0 || ended.wait(5000)) << what;
        EXPECT_LT(Since(stopped), 2000ms) << what;
        EXPECT_EQ(Text(*c.page), shown + c.after) << what;
        EXPECT_EQ(Start(*c.page)->text(), "&Start") << what;
        EXPECT_FALSE(Animating(*c.page)) << what;
    }
}

} // namespace
} // namespace corvane::test
