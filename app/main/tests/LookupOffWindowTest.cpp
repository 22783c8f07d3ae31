// Name lookups never run on the window thread: with a name server that never
// answers, the window keeps handling events while a page waits for a name,
// and Stop ends the wait. Runs inside a namespace of its own (see
// tests/support/in-silent-dns-namespace).
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include "SilentNameServer.h"
#include "platform/Worker.h"
#include "about/CAbout.h"
#include "main/CToolDlg.h"
#include "main/CToolSheet.h"
#include "dns/CToolLookup.h"
#include "icmp/CToolPing.h"
#include "icmp/CToolTrace.h"
#include "shell/OutputPane.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

class LookupOffWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("CORVANE_SILENT_DNS_NS"))
            GTEST_SKIP() << "needs root: runs in a namespace of its own";
        ASSERT_TRUE(server.Bound());
    }
    // Counts timer ticks for `span` while the page waits: the window thread must be free.
    int TicksDuring(std::chrono::milliseconds span)
    {
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(50);
        QTest::qWait(int(span.count()));
        return ticks;
    }
    void StartWaitAndStop(CToolPage& page, const QString& host)
    {
        page.EnsureInitialised();
        page.HostBox()->setEditText(host);
        QSignalSpy ended(&page, &CToolPage::jobEnded);
        const auto before = std::chrono::steady_clock::now();
        page.StartOrStop();
        EXPECT_LT(std::chrono::steady_clock::now() - before, 2s) << "Start returned only after the lookup";
        ASSERT_TRUE(page.JobRunning());
        EXPECT_GE(TicksDuring(1000ms), 10) << "the window thread waited for the name";
        EXPECT_TRUE(page.JobRunning()) << "the name server never answers";
        page.StartOrStop();   // Stop
        EXPECT_TRUE(ended.wait(3000)) << "Stop ends the wait for a name";
        EXPECT_FALSE(page.JobRunning());
    }

    test::SilentNameServer server;
    MemoryProfile profile;
    AppContext app{profile};
};

TEST_F(LookupOffWindow, Ping)
{
    CToolPing page(app);
    StartWaitAndStop(page, "slow.example.test");
}

TEST_F(LookupOffWindow, TraceRoute)
{
    CToolTrace page(app);
    StartWaitAndStop(page, "slow.example.test");
}

TEST_F(LookupOffWindow, LookupThroughTheStack)
{
    CToolLookup page(app);
    page.EnsureInitialised();
    page.ServerBox()->setEditText("(stack)");
    StartWaitAndStop(page, "slow.example.test");
    EXPECT_NE(page.Output()->Text().find("cancelled"), std::string::npos) << page.Output()->Text();
}

TEST_F(LookupOffWindow, AboutReportsWithoutHoldingTheWindow)
{
    CAbout page(app);
    CAbout::Services services;
    services.libraryAvailable = [] { return false; };
    services.openUrl = [](const QUrl&) { return false; };
    services.clientInfo.hostName = [] { return std::string("slow.example.test"); };
    services.clientInfo.interfaces = [] {
        std::this_thread::sleep_for(3s);   // a system that takes its time
        return std::vector<InterfaceEntry>{};
    };
    page.SetServices(services);
    const auto before = std::chrono::steady_clock::now();
    page.EnsureInitialised();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s) << "the report's lookup ran on the window thread";
    EXPECT_GE(TicksDuring(500ms), 5);
    WaitForWorkers(10s, [] { QCoreApplication::processEvents(); });
    EXPECT_NE(page.Output()->Text().find("Local Hostname:\tslow.example.test"), std::string::npos);
}


// Leaving: with nothing running, nothing is left to wait for once the window
// closes (the About report asks no name server); with a job waiting for a
// name, the job ends within the Stop bound.
TEST_F(LookupOffWindow, LeavingWaitsForNoNameAndAJobOnlyForItsStop)
{
    struct Case {
        const char* what;
        const char* page;
        const char* host;   // null: nothing started
    } cases[] = {
        {"nothing running, About shown", "About", nullptr},
        {"a ping waiting for a name", "Ping", "slow.example.test"},
    };
    for (const Case& c : cases) {
        auto window = std::make_unique<CToolDlg>(app);
        window->Sheet()->SetActiveIndex(window->Sheet()->FindTab(c.page));
        window->show();
        CToolPage* page = window->Sheet()->ActivePage();
        ASSERT_NE(page, nullptr) << c.what;
        if (c.host) {
            page->HostBox()->setEditText(c.host);
            page->StartOrStop();
            ASSERT_TRUE(page->JobRunning()) << c.what;
        }
        QTest::qWait(100);
        window->close();
        window.reset();
        const auto before = std::chrono::steady_clock::now();
        EXPECT_TRUE(WaitForWorkers(1500ms, [] { QCoreApplication::processEvents(); })) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - before, 1500ms) << c.what;
    }
}

} // namespace
} // namespace corvane
