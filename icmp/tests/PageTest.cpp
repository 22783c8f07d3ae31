// The Ping and TraceRoute pages from button to result, headless, with real
// echoes (loopback, or the namespaced test network).
#include <gtest/gtest.h>
#include <QComboBox>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include "CToolPing.h"
#include "CToolTrace.h"
#include "IcmpService.h"
#include "TestSupport.h"
#include "gfx/CPingGfx.h"
#include "gfx/CTraceGfx.h"
#include "platform/Profile.h"
#include "shell/OutputPane.h"

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace corvane {
namespace {

using namespace std::chrono_literals;

// Pumps the event loop until the page is idle again (bounded).
bool WaitForIdle(CToolPage& page, std::chrono::seconds limit = 60s)
{
    auto until = std::chrono::steady_clock::now() + limit;
    while (page.JobRunning() && std::chrono::steady_clock::now() < until)
        QTest::qWait(20);
    QApplication::processEvents();
    FlushOutputPanes();
    return !page.JobRunning();
}

template <typename T>
T* Find(QWidget& page, const char* name)
{
    return page.findChild<T*>(name);
}

std::string Text(CToolPage& page)
{
    FlushOutputPanes();
    return page.Output()->Text();
}

class PingPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!LoadIcmpService())
            GTEST_SKIP() << "no ICMP service here: " << IcmpServiceUnavailableReason();
        page = std::make_unique<CToolPing>(app);
        page->EnsureInitialised();
    }
    void Set(int size, int count, int delay, int timeout)
    {
        Find<QLineEdit>(*page, "size")->setText(QString::number(size));
        Find<QLineEdit>(*page, "count")->setText(QString::number(count));
        Find<QLineEdit>(*page, "delay")->setText(QString::number(delay));
        Find<QLineEdit>(*page, "timeout")->setText(QString::number(timeout));
    }
    MemoryProfile profile;
    AppContext app{profile};
    std::unique_ptr<CToolPing> page;
};

TEST_F(PingPageTest, OptionsAreClampedSavedAndShownAtStart)
{
    struct Case { int size, count, delay, timeout; int wantSize, wantCount, wantDelay, wantTimeout; } cases[] = {
        {20, 2, 1, 5000, 56, 2, 1, 5000},
        {20000, 2, 1, 5000, 16383, 2, 1, 5000},
        {1000, 2000, 0, 5000, 256, 2000, 1, 5000},
        {56, 0, 0, 100, 56, 32767, 1, 500},   // no count: 32767 echoes, so at least 1 s apart
        {56, 3, 0, 100, 56, 3, 0, 500},
    };
    page->HostBox()->setEditText("127.0.0.1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        Set(c.size, c.count, c.delay, c.timeout);
        page->StartOrStop();
        ASSERT_TRUE(page->JobRunning());
        page->StartOrStop();   // stop at once: only the clamping matters here
        ASSERT_TRUE(WaitForIdle(*page));
        EXPECT_EQ(Find<QLineEdit>(*page, "size")->text().toInt(), c.wantSize);
        EXPECT_EQ(Find<QLineEdit>(*page, "count")->text().toInt(), c.wantCount);
        EXPECT_EQ(Find<QLineEdit>(*page, "delay")->text().toInt(), c.wantDelay);
        EXPECT_EQ(Find<QLineEdit>(*page, "timeout")->text().toInt(), c.wantTimeout);
        EXPECT_EQ(profile.GetInt("Ping", "PktSize", 0), c.wantSize);
        EXPECT_EQ(profile.GetInt("Ping", "PktCount", 0), c.wantCount);
        EXPECT_EQ(profile.GetInt("Ping", "Delay", -1), c.wantDelay);
        EXPECT_EQ(profile.GetInt("Ping", "Timeout", 0), c.wantTimeout);
    }
}

TEST(PingPageOptions, TheBoxesShowWhatStartWillUseFromTheMomentThePageAppears)
{
    struct Case { int storedSize, storedCount, storedDelay, storedTimeout; const char* size; const char* count;
                  const char* delay; const char* timeout; } cases[] = {
        {64, 20, 2, 900, "64", "20", "2", "900"},        // stored values as they are
        {50, 5, 1, 5000, "56", "5", "1", "5000"},        // the default size is below what is sent
        {1000, 2000, 0, 100, "256", "2000", "1", "500"},  // more than 1000 echoes
        {56, 0, 0, 5000, "56", "32767", "1", "5000"},
    };
    for (const auto& c : cases) {
        MemoryProfile profile;
        profile.WriteInt("Ping", "PktSize", c.storedSize);
        profile.WriteInt("Ping", "PktCount", c.storedCount);
        profile.WriteInt("Ping", "Delay", c.storedDelay);
        profile.WriteInt("Ping", "Timeout", c.storedTimeout);
        AppContext app{profile};
        CToolPing page(app);
        page.EnsureInitialised();
        EXPECT_EQ(Find<QLineEdit>(page, "size")->text(), c.size) << c.storedSize;
        EXPECT_EQ(Find<QLineEdit>(page, "count")->text(), c.count) << c.storedCount;
        EXPECT_EQ(Find<QLineEdit>(page, "delay")->text(), c.delay) << c.storedDelay;
        EXPECT_EQ(Find<QLineEdit>(page, "timeout")->text(), c.timeout) << c.storedTimeout;
    }
}

// A settings file with host entries of any length: those longer than the
// box takes are dropped as the page reads them, and the box keeps its width
// whatever its entries.
TEST(PingPageOptions, OverLongHistoryEntriesAreDroppedAndTheHostBoxKeepsItsWidth)
{
    MemoryProfile profile;
    profile.WriteString("Ping", "Name0", std::string(5 << 20, 'a'));
    profile.WriteString("Ping", "Name1", std::string(100000, 'b'));
    profile.WriteString("Ping", "Name2", std::string(256, 'c'));
    profile.WriteString("Ping", "Name3", std::string(255, 'd'));
    profile.WriteString("Ping", "Name4", "198.51.100.7");
    AppContext app{profile};
    CToolPing page(app);
    page.EnsureInitialised();
    QComboBox* host = page.HostBox();
    ASSERT_NE(host, nullptr);
    QStringList items;
    for (int i = 0; i < host->count(); ++i)
        items << host->itemText(i);
    EXPECT_FALSE(items.contains(QString(256, 'c')));
    EXPECT_TRUE(items.contains(QString(255, 'd')));
    EXPECT_TRUE(items.contains("198.51.100.7"));
    for (const QString& item : items)
        EXPECT_LE(item.size(), 255);
    page.show();
    QApplication::processEvents();
    EXPECT_LT(host->sizeHint().width(), 600) << "the box grew to its longest entry";
    EXPECT_LT(host->minimumSizeHint().width(), 600) << "the box grew to its longest entry";
    host->setEditText(QString(300, 'e'));
    EXPECT_EQ(host->currentText().size(), 255) << "typing stops where the history would drop the entry";
}

TEST_F(PingPageTest, LoopbackRunFromButtonToResult)
{
    page->HostBox()->setEditText("  127.0.0.1 ");
    Set(56, 3, 0, 1000);
    QTest::mouseClick(Find<QPushButton>(*page, "start"), Qt::LeftButton);
    EXPECT_EQ(Find<QPushButton>(*page, "start")->text(), "&Stop");
    ASSERT_TRUE(WaitForIdle(*page));
    EXPECT_EQ(Find<QPushButton>(*page, "start")->text(), "&Start");

    std::string out = Text(*page);
    EXPECT_EQ(out.rfind("Ping 127.0.0.1 3/1000/56/0; Start time ", 0), 0u) << out;
    for (int s = 1; s <= 3; ++s)
        EXPECT_NE(out.find("ping 127.0.0.1          packet " + std::to_string(s)), std::string::npos) << out;
    EXPECT_NE(out.find("\r\n3 packets sent; 3 packets received; 0% lost.\r\nRound trip times (ms): Minimum: "),
              std::string::npos) << out;
    EXPECT_NE(out.find("\r\nEnd time "), std::string::npos) << out;
    EXPECT_EQ(page->StatusLine()->text().left(44), "3 packets sent; 3 packets received; 0% lost.");
    EXPECT_EQ(page->PrintTitle(), "Ping 127.0.0.1");
    EXPECT_EQ(profile.GetString("Ping", "Name0"), "127.0.0.1") << "trimmed into the history";

    CFListCtrl* list = page->List();
    ASSERT_EQ(list->RowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(list->ItemText(r, 0), QString::number(r + 1));
        EXPECT_EQ(list->ItemText(r, 1), "127.0.0.1");
        EXPECT_EQ(list->ItemText(r, 2), "56");
        EXPECT_EQ(list->ItemText(r, 4), "Success");
    }
    EXPECT_EQ(page->Graph()->State(), kPingAnswered);

    EXPECT_EQ(page->OutputControl(), page->Output());
    QTest::mouseClick(Find<QPushButton>(*page, "viewToggle"), Qt::LeftButton);
    EXPECT_EQ(page->OutputControl(), list);
    EXPECT_EQ(Find<QPushButton>(*page, "viewToggle")->text(), "Show &Report");
    QTest::mouseClick(Find<QPushButton>(*page, "clear"), Qt::LeftButton);
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(Text(*page), "");
}

TEST_F(PingPageTest, LabelsNameTheFieldsForTheCommandLine)
{
    std::map<QString, QString> want{{"Co&unt:", "count"}, {"De&lay (sec):", "delay"}, {"Si&ze:", "size"},
                                    {"&Timeout (ms):", "timeout"}};
    for (QLabel* l : page->findChildren<QLabel*>())
        if (want.count(l->text())) {
            ASSERT_TRUE(l->buddy()) << l->text().toStdString();
            EXPECT_EQ(l->buddy()->objectName(), want[l->text()]);
            want.erase(l->text());
        }
    EXPECT_TRUE(want.empty());
}

TEST_F(PingPageTest, ClosingThePageDuringAJobEndsTheJobWithoutACrash)
{
    page->HostBox()->setEditText("127.0.0.1");
    Set(56, 10, 30, 1000);
    page->StartOrStop();
    auto until = std::chrono::steady_clock::now() + 10s;
    while (page->List()->RowCount() == 0 && std::chrono::steady_clock::now() < until)
        QTest::qWait(20);
    ASSERT_EQ(page->List()->RowCount(), 1);
    RunStatePtr state = page->RunStateRef();
    page.reset();
    until = std::chrono::steady_clock::now() + 10s;
    while (state->load() != kRunIdle && std::chrono::steady_clock::now() < until)
        QTest::qWait(20);
    EXPECT_EQ(state->load(), kRunIdle) << "the worker saw the stop and ended";
}

class TracePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        net = test::LoadTestNet();
        if (!net || !test::IsRoot())
            GTEST_SKIP() << "needs root and the icmpnet fixture";
        inside = std::make_unique<test::NetnsGuard>((*net)["PROBER_NS"]);
        ASSERT_TRUE(inside->Ok());
        page = std::make_unique<CToolTrace>(app);
        page->EnsureInitialised();
    }
    void Run(const std::string& host, const QString& hops = "32", int timeout = 1000)
    {
        page->HostBox()->setEditText(QString::fromStdString(host));
        Find<QLineEdit>(*page, "hopCount")->setText(hops);
        Find<QLineEdit>(*page, "timeout")->setText(QString::number(timeout));
        QTest::mouseClick(Find<QPushButton>(*page, "start"), Qt::LeftButton);
        ASSERT_TRUE(WaitForIdle(*page, 90s));
    }
    QStringList Column(int c)
    {
        QStringList texts;
        for (int r = 0; r < page->Table()->RowCount(); ++r)
            texts << page->Table()->ItemText(r, c);
        return texts;
    }
    std::optional<test::TestNet> net;
    std::unique_ptr<test::NetnsGuard> inside;
    MemoryProfile profile;
    AppContext app{profile};
    std::unique_ptr<CToolTrace> page;
};

TEST_F(TracePageTest, TraceFillsReportTableAndStrip)
{
    EXPECT_TRUE(page->TableShown()) << "the table is the first view";
    EXPECT_EQ(Find<QPushButton>(*page, "viewToggle")->text(), "Show &Report");
    Run("203.0.113.10", "2", 100);
    EXPECT_EQ(Find<QLineEdit>(*page, "hopCount")->text(), "5");
    EXPECT_EQ(Find<QLineEdit>(*page, "timeout")->text().toInt(), 900);

    std::string out = Text(*page);
    EXPECT_EQ(out.rfind("Trace 203.0.113.10; Start time ", 0), 0u) << out;
    EXPECT_NE(out.find("\r\nTracing route to 203.0.113.10\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\r\nEnd time "), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.size() - 14), "host reached\r\n") << "the job-state notice comes first";
    EXPECT_EQ(Column(0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(Column(3), (QStringList{"198.51.100.2", "", "198.51.100.10", "203.0.113.10"}));
    EXPECT_EQ(Column(5), (QStringList{"", "Timed out", "", ""}));
    EXPECT_TRUE(page->Table()->isColumnHidden(4)) << "no reverse lookups without the check box";
    EXPECT_EQ(page->Strip()->Strip().TileCount(), 5);
    EXPECT_EQ(page->PrintTitle(), "TraceRoute 203.0.113.10");
    EXPECT_EQ(profile.GetString("Trace", "Name0"), "203.0.113.10");
}

TEST_F(TracePageTest, ClearDuringATraceRestartsTheTableNumbering)
{
    bool cleared = false;
    QObject::connect(page->Table(), &CFListCtrl::rowAdded, page.get(), [this, &cleared](int row) {
        if (row == 1 && !cleared) {
            cleared = true;
            page->Clear();
        }
    });
    Run("203.0.113.10");
    EXPECT_EQ(Column(0), (QStringList{"1", "2"})) << "rows for hops 3 and 4";
    EXPECT_EQ(Column(3), (QStringList{"198.51.100.10", "203.0.113.10"}));
    EXPECT_NE(Text(*page).find("\r\n4           \t"), std::string::npos) << "the report keeps the true hop numbers";
}

TEST_F(TracePageTest, UnreachableNetworkAndHopLimit)
{
    Run("203.0.113.200");
    EXPECT_EQ(Column(5).last(), "Network Unreachable");
    EXPECT_TRUE(Column(3).last().startsWith("198.51.100.")) << "the router that said so, as the report shows it";
    EXPECT_NE(Text(*page).find("\r\nnot reached\r\n"), std::string::npos) << Text(*page);
    Run("203.0.113.10", "1000");
    EXPECT_EQ(Find<QLineEdit>(*page, "hopCount")->text(), "255") << "the hop number must fit the TTL";
}

TEST_F(TracePageTest, RawSocketVariantWritesTheReportOnly)
{
    app.rawSock = 1;
    Run("203.0.113.10");
    std::string out = Text(*page);
    EXPECT_NE(out.find("\r\n 1 198.51.100.2: time="), std::string::npos) << out;
    EXPECT_NE(out.find("\r\n 4 203.0.113.10: time="), std::string::npos) << out;
    EXPECT_NE(out.find("\r\nhost reached\r\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("End time"), std::string::npos) << "no job notices from the raw variant";
    EXPECT_EQ(page->Table()->RowCount(), 0);
}

TEST(TracePageLoopback, ResolveAddressesShowsTheHostName)
{
    if (!LoadIcmpService())
        GTEST_SKIP() << "no ICMP service here";
    MemoryProfile profile;
    AppContext app{profile};
    CToolTrace page(app);
    page.EnsureInitialised();
    page.HostBox()->setEditText("127.0.0.1");
    page.findChild<QCheckBox*>("resolve")->setChecked(true);
    page.StartOrStop();
    ASSERT_TRUE(WaitForIdle(page));
    ASSERT_EQ(page.Table()->RowCount(), 1);
    EXPECT_FALSE(page.Table()->isColumnHidden(4));
    EXPECT_EQ(page.Table()->columnWidth(4), 100);
    EXPECT_EQ(page.Table()->ItemText(0, 3), "127.0.0.1");
    EXPECT_EQ(page.Table()->ItemText(0, 4), "localhost");   // from /etc/hosts, no name server asked
}

} // namespace
} // namespace corvane
