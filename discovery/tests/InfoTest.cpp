// The Info tool as a model inside the discnet client namespace, where the
// hosts file answers every name, the hosts answer echoes and our whois
// fixture (whois.disc.test, the "Info"/"WhoisServer" setting) serves a
// domain record: the printed run, a name without an address, a reverse
// lookup, and a Stop during the echo.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include "InfoModel.h"
#include "LoopDispatcher.h"
#include "PrintCapture.h"
#include "TcpTestServer.h"

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kWhoisAddr = "127.0.53.43";
const std::string kRecord =
    "Registrant:\r\nDisc Test Networks (DISC-DOM)\r\n\r\n"
    "   Domain Name: DISC.TEST\r\n\r\n"
    "   Administrative Contact:\r\n      Doe, Ann  (AD1)  ann@disc.test\r\n      +1 555 0100\r\n\r\n"
    "   Record last updated on 12-Mar-99.\r\n   Record created on 01-Feb-95.\r\n"
    "   Database last updated on 13-Mar-99 04:10:35 EST.\r\n\r\n"
    "   Domain servers in listed order:\r\n\r\n"
    "   NS1.DISC.TEST\t\t198.51.100.130\r\n   NS2.DISC.TEST\t\t198.51.100.131\r\n\r\n";

bool InNamespace() { return std::getenv("CORVANE_DISC_NETNS") != nullptr; }

// A whois server: answers every query with the record and keeps the queries.
class WhoisFixture {
public:
    WhoisFixture()
        : server([this](int fd, const std::atomic<bool>&) {
              char buf[512];
              if (!Readable(fd, 2000))
                  return;
              const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
              {
                  std::lock_guard lock(mutex);
                  queries.emplace_back(buf, size_t(std::max<ssize_t>(n, 0)));
              }
              ::send(fd, kRecord.data(), kRecord.size(), MSG_NOSIGNAL);
          }, kWhoisAddr, 43)
    {
    }
    std::vector<std::string> Queries()
    {
        std::lock_guard lock(mutex);
        return queries;
    }
    std::mutex mutex;
    std::vector<std::string> queries;
    TcpTestServer server;
};

class InfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!InNamespace())
            GTEST_SKIP() << "needs the discnet client namespace (root)";
        profile.WriteString("Info", "WhoisServer", "whois.disc.test");
        app.timers = &loop.Timers();
    }
    std::string Print(const std::string& host, int* status)
    {
        InfoModel model(app);
        CommandArgs cmd;
        cmd.page = "Info";
        cmd.print = true;
        cmd.host = host;
        const PrintedRun run = RunPrintedCaptured(model, cmd, loop);
        *status = run.status;
        status_ = model.StatusText();
        return run.out;
    }
    MemoryProfile profile;
    LoopDispatcher loop;
    AppContext app{profile};
    WhoisFixture whois;
    std::string status_;
};

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

TEST_F(InfoTest, AReachableHostFillsTheReportAndTheForm)
{
    int status = -1;
    const std::string out = Print("alpha.disc.test", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out.rfind("Host info alpha.disc.test 2/3000/50/0; ", 0), 0u) << out;
    EXPECT_TRUE(Has(out, "\nOfficial name: alpha.disc.test\nIP address: 198.51.100.130\nAliases: alpha\n"
                         "         www.disc.test\n")) << out;
    EXPECT_TRUE(Has(out, "\nhost is reachable at 198.51.100.130 with ")) << out;
    EXPECT_TRUE(Has(out, "Domain Name: DISC.TEST")) << out;
    // The form after the report.
    EXPECT_TRUE(Has(out, "\nOffical Name: alpha.disc.test\nDomain Name: DISC.TEST\nRecord last updated: 12-Mar-99\n"
                         "Database last updated: 13-Mar-99 04:10:35 EST\nRecord created: 01-Feb-95\n"
                         "Contact: Administrative Contact:\nDoe, Ann  (AD1)  ann@disc.test\n+1 555 0100\n\n\n"
                         "IP Addresses:\n  198.51.100.130\nAliases:\n  alpha\n  www.disc.test\n"
                         "Domain Servers:\n  198.51.100.130\tNS1.DISC.TEST\n  198.51.100.131\tNS2.DISC.TEST\n"))
        << out;
    EXPECT_EQ(status_, "Finished.");
    ASSERT_FALSE(whois.Queries().empty());
    EXPECT_EQ(whois.Queries()[0], "alpha.disc.test\r\n") << "asked by the official name";
}

TEST_F(InfoTest, ANameWithoutAnAddressSendsNoEchoButStillFetchesTheDomainRecord)
{
    int status = -1;
    const std::string out = Print("nowhere.disc.test", &status);
    EXPECT_EQ(status, 1) << out;
    EXPECT_TRUE(Has(out, "\nFailed to resolve name nowhere.disc.test\n")) << out;
    EXPECT_FALSE(Has(out, "reachable")) << out;
    EXPECT_FALSE(Has(out, "ping ")) << out;
    EXPECT_FALSE(Has(out, "no address")) << out;
    EXPECT_TRUE(Has(out, "\nDomain Name: DISC.TEST\n")) << "the form still has the record: " << out;
    EXPECT_EQ(status_, "ERROR: Failed to resolve host name.");
    ASSERT_FALSE(whois.Queries().empty());
    EXPECT_EQ(whois.Queries()[0], "nowhere.disc.test\r\n");
}

TEST_F(InfoTest, ADottedAddressIsLookedUpInReverse)
{
    int status = -1;
    const std::string out = Print("198.51.100.131", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(Has(out, "\nOfficial name: bravo.disc.test\nIP address: 198.51.100.131\n")) << out;
    EXPECT_TRUE(Has(out, "\nhost is reachable at 198.51.100.131 with ")) << out;
    EXPECT_TRUE(Has(out, "\nOffical Name: bravo.disc.test\n")) << out;
}

TEST_F(InfoTest, StopDuringTheEchoSkipsTheRestAndEndsFinished)
{
    InfoModel model(app);
    model.Initialise();
    model.SetHostText("dead.disc.test");   // named, but nothing answers there
    ASSERT_TRUE(model.StartOrStop());
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (model.StatusText() != "Contacting..." && std::chrono::steady_clock::now() < until)
        loop.RunFor(10ms);
    ASSERT_EQ(model.StatusText(), "Contacting...");
    const auto stopped = std::chrono::steady_clock::now();
    model.StartOrStop();
    while (model.JobRunning() && std::chrono::steady_clock::now() < until)
        loop.RunFor(10ms);
    EXPECT_FALSE(model.JobRunning());
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, 1500ms);
    EXPECT_EQ(model.StatusText(), "Finished.");
    EXPECT_TRUE(whois.Queries().empty()) << "the domain record step was skipped";
    EXPECT_FALSE(Has(model.Output()->Text(), "packet")) << model.Output()->Text();
}

} // namespace
} // namespace corvane::test
