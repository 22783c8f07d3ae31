// WinNet as a model against Samba's smbd, inside the peer's client
// namespace: the walk for each keyword, a server's description, an unknown
// server, and Stop while a server never answers. Page messages run on this
// thread through the command line's loop.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include "LoopDispatcher.h"
#include "NetWalk.h"
#include "PeerEnv.h"
#include "TcpTestServer.h"
#include "WinNetModel.h"

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

class Recorder final : public ModelListener {
public:
    explicit Recorder(ToolModel& model) : m_model(model) { m_model.AddListener(this); }
    ~Recorder() override { m_model.RemoveListener(this); }
    std::vector<bool> busy;
    bool ended = false;

private:
    void BusyChanged(bool on) override { busy.push_back(on); }
    void JobEnded() override { ended = true; }
    ToolModel& m_model;
};

class WinNetModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!InWinNetNamespace())
            GTEST_SKIP() << "needs the winnet peer's client namespace (root)";
        model = std::make_unique<WinNetModel>(app);
        model->Initialise();
        recorder = std::make_unique<Recorder>(*model);
    }
    void TearDown() override { recorder.reset(); }

    bool WaitEnded(std::chrono::milliseconds limit = 30s)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!recorder->ended && std::chrono::steady_clock::now() < until)
            loop.RunFor(20ms);
        return recorder->ended;
    }
    // Runs the box's text to the end; the pane's text.
    std::string Run(const std::string& items)
    {
        recorder->ended = false;
        model->Options().SetText(kNetworkItemsOption, items);
        model->Clear();
        if (!model->StartOrStop() || !WaitEnded())
            return "(did not run)";
        return model->Output()->Text();
    }

    MemoryProfile profile;
    AppContext app{profile};
    LoopDispatcher loop;
    std::unique_ptr<WinNetModel> model;
    std::unique_ptr<Recorder> recorder;
};

const std::string kProvider = std::string(kSmbProviderName) + "\r\n";
const std::string kGroup = "CVGROUP\r\n";
const std::string kServers = "\\\\SMBSRV = 203.0.113.66\r\n\\\\STALLER = 203.0.113.67\r\n";
const std::string kShares = "\\\\SMBSRV\\public\r\n\\\\SMBSRV\\docs\r\n";

TEST_F(WinNetModelTest, EachKeywordListsItsKindOfItemFromTheWholeWalk)
{
    StallerLock lock(false);
    const struct { const char* items; std::string text; } cases[] = {
        {"networks", kProvider},
        {"domains", kGroup},
        {"Servers", kServers},   // shares: the command line's test
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.items), c.text) << c.items;
        EXPECT_EQ(model->Outcome(), JobOutcome::Answered) << c.items;
        EXPECT_EQ(model->PrintTitle(), std::string("WinNet ") + c.items);
        EXPECT_EQ(recorder->busy, (std::vector<bool>{true, false})) << c.items;
        recorder->busy.clear();
    }
}

TEST_F(WinNetModelTest, AnEmptyBoxBecomesAllAndListsEveryKindInWalkOrder)
{
    StallerLock lock(false);
    const std::string text = Run("");
    EXPECT_EQ(model->Options().Text(kNetworkItemsOption), "all");
    EXPECT_EQ(text, kProvider + kGroup + "\\\\SMBSRV = 203.0.113.66\r\n" + kShares + "\\\\STALLER = 203.0.113.67\r\n");
    EXPECT_EQ(model->Outcome(), JobOutcome::Answered);
}

TEST_F(WinNetModelTest, OtherTextDescribesThatServer)
{
    const struct { const char* name; std::string text; JobOutcome outcome; } cases[] = {
        {"SMBSRV", "SMBSRV\r\nWinNet Version 6.1\r\n  Workstation\r\n  Server\r\nCorvane test server\r\ncompleted\r\n",
         JobOutcome::Answered},
        {"smbsrv.winnet.test",
         "SMBSRV\r\nWinNet Version 6.1\r\n  Workstation\r\n  Server\r\nCorvane test server\r\ncompleted\r\n",
         JobOutcome::Answered},
        {"nosuchserver", "Invalid server name \"nosuchserver\"\r\ncompleted\r\n", JobOutcome::Failed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.name), c.text) << c.name;
        EXPECT_EQ(model->Outcome(), c.outcome) << c.name;
        EXPECT_EQ(model->PrintTitle(), std::string("WinNet ") + c.name);
    }
}

TEST_F(WinNetModelTest, StopEndsTheWalkWithinASecondWhileAServerNeverAnswers)
{
    StallerLock lock(true);
    // STALLER's SMB ports accept and then say nothing.
    auto silent = [](int, const std::atomic<bool>& stopping) {
        for (int i = 0; i < 300 && !stopping; ++i)
            std::this_thread::sleep_for(10ms);
    };
    TcpTestServer port445(silent, kStallerAddr, 445);
    TcpTestServer port139(silent, kStallerAddr, 139);
    ASSERT_EQ(port445.Port(), 445);
    model->Options().SetText(kNetworkItemsOption, "all");
    ASSERT_TRUE(model->StartOrStop());
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (port445.Connections() + port139.Connections() == 0 && std::chrono::steady_clock::now() < until)
        loop.RunFor(20ms);
    ASSERT_GT(port445.Connections() + port139.Connections(), 0) << model->Output()->Text();
    loop.RunFor(300ms);
    const std::string before = model->Output()->Text();
    const std::string lastLine = "\\\\STALLER = 203.0.113.67\r\n";
    ASSERT_GE(before.size(), lastLine.size());
    EXPECT_EQ(before.substr(before.size() - lastLine.size()), lastLine) << before;
    const auto stopped = std::chrono::steady_clock::now();
    model->StartOrStop();   // the same button, now Stop
    ASSERT_TRUE(WaitEnded(5s));
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, 1000ms);
    EXPECT_EQ(model->Output()->Text(), before);
    EXPECT_EQ(model->Outcome(), JobOutcome::Failed);
    EXPECT_FALSE(model->JobRunning());
    EXPECT_EQ(model->StartCaption(), "&Start");
}

} // namespace
} // namespace corvane::test
