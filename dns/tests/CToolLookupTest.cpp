// The Lookup page from button to result: its type list, its server list and
// history, and lookups against the real name server (peer_dns).
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include "CToolLookup.h"
#include "shell/OutputPane.h"
#include "shell/QtDispatcher.h"

namespace corvane {
namespace {

class LookupPageTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "dns_page_test";
        static char* argv[] = {name, nullptr};
        s_app = new QApplication(argc, argv);
        s_dispatcher = new QtDispatcher;
    }
    static void TearDownTestSuite()
    {
        delete s_dispatcher;
        delete s_app;
    }

    void SetUp() override
    {
        page = std::make_unique<CToolLookup>(context);
        page->EnsureInitialised();
    }

    QStringList Items(QComboBox* box) const
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }

    // Presses Start and waits for the job to end (or for `ms`).
    bool RunToEnd(int ms = 30000)
    {
        QSignalSpy ended(page.get(), &CToolPage::jobEnded);
        page->StartButton()->click();
        return page->JobRunning() ? ended.wait(ms) : true;
    }

    std::string Output() const { return page->Output()->Text(); }

    void Choose(const char* server, const char* typePrefix, const char* name)
    {
        page->ServerBox()->setEditText(server);
        for (int i = 0; i < page->TypeBox()->count(); ++i)
            if (page->TypeBox()->itemText(i).startsWith(typePrefix))
                page->TypeBox()->setCurrentIndex(i);
        page->HostBox()->setEditText(name);
    }

    static QApplication* s_app;
    static QtDispatcher* s_dispatcher;
    MemoryProfile profile;
    AppContext context{profile};
    std::unique_ptr<CToolLookup> page;
};

QApplication* LookupPageTest::s_app = nullptr;
QtDispatcher* LookupPageTest::s_dispatcher = nullptr;

const QStringList kStackTypes = {"A (address from name)", "PTR (name from address)"};
const QStringList kServerTypes = {"A (address from name)",    "ALL (all applicable information)",
                                  "CNAME (change name)",      "HINFO (host information)",
                                  "MX (mail exchanger)",      "NS (name servers)",
                                  "PTR (name from address)",  "SOA (start of authority)",
                                  "ZONE (zone listing)",      "AAAA (IPv6 address from name)",
                                  "TXT (text strings)",       "SRV (service locations)"};

TEST_F(LookupPageTest, TypeListFollowsTheServer)
{
    page->ServerBox()->setCurrentIndex(0);
    EXPECT_EQ(page->ServerBox()->currentText(), "(stack)");
    EXPECT_EQ(Items(page->TypeBox()), kStackTypes);
    page->ServerBox()->setEditText("127.0.10.53");
    EXPECT_EQ(Items(page->TypeBox()), kServerTypes);
    EXPECT_EQ(page->TypeBox()->currentIndex(), 0);
    page->TypeBox()->setCurrentIndex(4);
    page->ServerBox()->setEditText("127.0.10.5");   // still a server: the choice stays
    EXPECT_EQ(page->TypeBox()->currentIndex(), 4);
    page->ServerBox()->setEditText("(STACK)");
    EXPECT_EQ(Items(page->TypeBox()), kStackTypes);
    EXPECT_EQ(page->TypeBox()->currentIndex(), 0);
    page->TypeBox()->setCurrentIndex(1);
    page->ServerBox()->setEditText("ns.corvane.test");
    EXPECT_EQ(page->TypeBox()->currentIndex(), 0);
    for (const char* label : {"&Name or IP Address:", "&DNS Server:", "&Query Type:"}) {
        bool found = false;
        for (QLabel* l : page->findChildren<QLabel*>())
            found = found || (l->text() == label && l->buddy());
        EXPECT_TRUE(found) << label;
    }
}

TEST_F(LookupPageTest, ServerListHoldsHistoryThenSystemServersOnce)
{
    profile.WriteString("Lookup", "DNS0", "127.0.10.60");
    profile.WriteString("Lookup", "DNS1", "(Stack)");   // written by an earlier save; never listed twice
    profile.WriteString("Lookup", "DNS2", "127.0.10.61");
    CToolLookup fresh(context);
    fresh.EnsureInitialised();
    const QStringList items = Items(fresh.ServerBox());
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items.mid(0, 3), (QStringList{"(stack)", "127.0.10.60", "127.0.10.61"}));
    EXPECT_EQ(fresh.ServerBox()->currentIndex(), 1);   // the first server after "(stack)"
    EXPECT_EQ(Items(fresh.TypeBox()), kServerTypes);
    fresh.Lookup().AddNameServers({"127.0.10.61", "127.0.10.62", "127.0.10.62"});
    EXPECT_EQ(Items(fresh.ServerBox()).count("127.0.10.61"), 1);
    EXPECT_EQ(Items(fresh.ServerBox()).count("127.0.10.62"), 1);
}

TEST_F(LookupPageTest, StackAsksThePlatformResolver)
{
    Choose("(stack)", "A", "localhost");
    EXPECT_TRUE(RunToEnd());
    EXPECT_NE(Output().find("Official name: localhost\r\n"), std::string::npos) << Output();
    EXPECT_NE(Output().find("IP address: 127.0.0.1\r\n"), std::string::npos) << Output();
    EXPECT_FALSE(page->JobRunning());
    EXPECT_EQ(page->PrintTitle(), "Lookup localhost");
    EXPECT_EQ(profile.GetString("Lookup", "Name0"), "localhost");
    EXPECT_FALSE(profile.Contains("Lookup", "DNS0"));   // "(stack)" is no server to remember
}

TEST_F(LookupPageTest, QueryTypeFromButtonToResult)
{
    Choose("127.0.10.53", "MX", "  corvane.test  ");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Output(), "corvane.test.\r\n    200, mx.corvane.test.\r\n\r\n**complete**\r\n");
    EXPECT_EQ(page->StartButton()->text(), "&Start");
    EXPECT_EQ(profile.GetString("Lookup", "Name0"), "corvane.test");
    EXPECT_EQ(profile.GetString("Lookup", "DNS0"), "127.0.10.53");
    EXPECT_EQ(page->TypeBox()->currentText(), "MX (mail exchanger)");   // saving the server kept the type
}

TEST_F(LookupPageTest, ZoneListingFromButtonToResult)
{
    Choose("127.0.10.53", "ZONE", "corvane.test.");
    page->VerboseBox()->setChecked(true);
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(Output().starts_with("Connected to 127.0.10.53\r\n; zone \"corvane.test\" last serial 2024010101\r\n"))
        << Output();
    EXPECT_TRUE(Output().ends_with(";** Received 25 records for corvane.test from 127.0.10.53\r\n\r\n")) << Output();
}

// A name server that never answers, on port 53 of a loopback address of its own.
class SilentServer final {
public:
    SilentServer()
    {
        m_sock = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(53);
        inet_pton(AF_INET, "127.0.10.54", &a.sin_addr);
        m_bound = ::bind(m_sock, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~SilentServer() { ::close(m_sock); }
    bool Bound() const { return m_bound; }
    bool QueryArrived(int ms) const
    {
        pollfd p{m_sock, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }

private:
    int m_sock;
    bool m_bound;
};

TEST_F(LookupPageTest, StopEndsALookupThatWaits)
{
    SilentServer silent;
    if (!silent.Bound())
        GTEST_SKIP() << "port 53 needs root";
    Choose("127.0.10.54", "A", "www.corvane.test");
    QSignalSpy ended(page.get(), &CToolPage::jobEnded);
    page->StartButton()->click();
    ASSERT_TRUE(page->JobRunning());
    EXPECT_EQ(page->StartButton()->text(), "&Stop");
    for (int i = 0; i < 50 && !silent.QueryArrived(0); ++i)
        QTest::qWait(100);
    ASSERT_TRUE(silent.QueryArrived(0));
    page->StartButton()->click();   // Stop
    ASSERT_TRUE(ended.wait(5000));  // well inside the 15-second wait
    EXPECT_EQ(Output(), "*** cancelled ***\r\n");
    EXPECT_EQ(page->StartButton()->text(), "&Start");
}

} // namespace
} // namespace corvane
