// The Scan tool inside the discnet client namespace, whose only route leads
// to the test hosts (198.51.100.130, .131, .135, .140, .200 live; every other
// address dead). Every case gives its range explicitly.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include "LoopDispatcher.h"
#include "platform/Worker.h"
#include "PrintCapture.h"
#include "ScanModel.h"
#include "ScanRangeText.h"

namespace corvane::test {
namespace {

using namespace std::chrono_literals;
using Fields = std::vector<std::pair<std::string, std::string>>;

bool InNamespace() { return std::getenv("CORVANE_DISC_NETNS") != nullptr; }

class ScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!InNamespace())
            GTEST_SKIP() << "needs the discnet client namespace (root)";
        app.timers = &loop.Timers();
    }
    // The sweep thread still sends its last notices after the job has ended:
    // the loop takes them before it goes.
    void TearDown() override
    {
        EXPECT_TRUE(WaitForWorkers(std::chrono::seconds(10), [this] { loop.RunFor(std::chrono::milliseconds(10)); }));
    }
    std::string Print(Fields fields, int* status)
    {
        ScanModel model(app);
        CommandArgs cmd;
        cmd.page = "Scan";
        cmd.print = true;
        cmd.fields = std::move(fields);
        const PrintedRun run = RunPrintedCaptured(model, cmd, loop);
        *status = run.status;
        lastStatus = model.StatusText();
        return run.out;
    }
    // Fills the fields by name and starts a sweep.
    bool Start(ScanModel& model, std::initializer_list<std::pair<const char*, const char*>> fields)
    {
        model.Initialise();
        for (const auto& [name, value] : fields)
            model.Options().SetText(name, value);
        return model.StartOrStop();
    }
    // Runs the loop until the sweep has ended (bounded).
    bool Ended(ScanModel& model)
    {
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (model.JobRunning() && std::chrono::steady_clock::now() < until)
            loop.RunFor(20ms);
        return !model.JobRunning();
    }
    MemoryProfile profile;
    LoopDispatcher loop;
    AppContext app{profile};
    std::string lastStatus;
};

TEST_F(ScanTest, ServicesPortsAndNamesAsTheResultText)
{
    const struct { const char* what; Fields fields; const char* text; const char* status; } cases[] = {
        {"a host with port 80 only, HTTP and FTP ticked, All IP off",
         {{"Start Address", "198.51.100.129"}, {"End Address", "100.140"}, {"All IP", "0"}, {"HTTP", "1"}, {"FTP", "1"}},
         "198.051.100.130 HTTP\n198.051.100.131 FTP HTTP\n198.051.100.135 HTTP\n", "scan exit at 198.51.100.140"},
        {"no service ticked and All IP off: live hosts pinged, nothing listed",
         {{"Start Address", "198.51.100.129"}, {"End Address", "100.140"}, {"All IP", "0"}}, "",
         "scan exit at 198.51.100.140"},
        {"All IP with names: a tab, then the name (empty without one)",
         {{"Start Address", "198.51.100.128"}, {"End Address", "100.141"}, {"Resolve Names", "1"}},
         "198.051.100.130\talpha.disc.test\n198.051.100.131\tbravo.disc.test\n198.051.100.135\tcharlie.disc.test\n"
         "198.051.100.140\t\n", "scan exit at 198.51.100.141"},
        {"the services in their order, the DNS check answered by a server that refuses",
         {{"Start Address", "198.51.100.130"}, {"End Address", "100.131"}, {"All IP", "0"}, {"HTTP", "1"},
          {"DNS", "1"}, {"Echo", "1"}, {"Time", "1"}, {"SMTP", "1"}},
         "198.051.100.130 DNS ECHO TIME HTTP\n198.051.100.131 SMTP HTTP\n", "scan exit at 198.51.100.131"},
        {"the SNMP probe answered by snmpd, and by nobody where no agent runs",
         {{"Start Address", "198.51.100.135"}, {"End Address", "100.140"}, {"All IP", "0"}, {"SNMP", "1"}},
         "198.051.100.140 SNMP\n", "scan exit at 198.51.100.140"},
        {"ports 20 to 25: one blank, then each open port",
         {{"Start Address", "198.51.100.131"}, {"End Address", "100.131"}, {"Scan Ports", "1"}, {"Port1", "20"},
          {"Port2", "25"}},
         "198.051.100.131  21 25\n", "scan exit at 198.51.100.131"},
        {"fourth octets 250 to 255: .255 is never tried",
         {{"Start Address", "198.51.100.250"}, {"End Address", "100.255"}}, "", "scan exit at 198.51.100.254"},
        {"a rectangle over two third octets",
         {{"Start Address", "198.51.99.200"}, {"End Address", "100.200"}}, "198.051.100.200\n",
         "scan exit at 198.51.100.200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int status = -1;
        const std::string out = Print(c.fields, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(out, c.text);
        EXPECT_EQ(lastStatus, c.status);
    }
}

TEST_F(ScanTest, ARangeEndingBeforeItsStartIsRefusedEvenWhenTheThirdOctetsDiffer)
{
    testing::internal::CaptureStderr();
    int status = -1;
    const std::string out = Print({{"Start Address", "198.51.100.130"}, {"End Address", "101.129"}}, &status);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("Beginning Address must be less that the Ending Address!"), std::string::npos) << err;
}

TEST_F(ScanTest, StopLeavesTheAddressReachedAndStillShowsTheResultText)
{
    ScanModel model(app);
    ASSERT_TRUE(Start(model, {{"start", "198.51.100.2"}, {"end", "100.254"}, {"timeout", "2000"}}));
    loop.RunFor(300ms);
    model.Options().SetText("timeout", "50");
    model.StartOrStop();   // reads and stores the fields, then stops
    EXPECT_EQ(profile.GetInt("Scan", "Timeout", 0), 200) << "stored while the sweep runs";
    ASSERT_TRUE(Ended(model));
    const std::string status = model.StatusText();
    ASSERT_EQ(status.rfind("scan exit at 198.51.100.", 0), 0u) << status;
    EXPECT_LT(std::stoi(status.substr(24)), 254) << status;
    EXPECT_EQ(model.Shown(), ShownView::SecondPane);
}

// A host that answered its echo stays in the list when Stop comes while its
// ports are tried.
TEST_F(ScanTest, AHostThatAnsweredIsListedWhenStopComesDuringItsPorts)
{
    ScanModel model(app);
    ASSERT_TRUE(Start(model, {{"start", "198.51.100.131"}, {"end", "100.131"}, {"ports", "1"}, {"Port1", "1"},
                              {"Port2", "65535"}}));
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (model.StatusText().rfind("198.051.100.131 ", 0) != 0 && std::chrono::steady_clock::now() < until)
        loop.RunFor(10ms);
    ASSERT_EQ(model.StatusText().rfind("198.051.100.131 ", 0), 0u) << model.StatusText();
    model.RequestStop();
    ASSERT_TRUE(Ended(model));
    const std::string text = model.SecondOutput()->Text();
    EXPECT_EQ(text.rfind("198.051.100.131 ", 0), 0u) << text;
}

TEST(ScanRangeText, TypedFieldsAreCheckedThenClamped)
{
    const TypedRange t = ParseTypedRange("198.51.300.-4", "400.2");
    EXPECT_FALSE(RangeInOrder(ParseTypedRange("10.0.5.20", "6.19")));
    EXPECT_TRUE(RangeInOrder(ParseTypedRange("10.0.5.20", "5.20")));
    const ScanRange r = ClampedRange(t);
    EXPECT_EQ(StartText(r), "198.51.255.0");
    EXPECT_EQ(EndText(r), "255.2");
    EXPECT_EQ(EndText(ClampedRange(ParseTypedRange("10.0.5.20", "10.0.7.30"))), "7.30") << "a whole address";
}

} // namespace
} // namespace corvane::test
