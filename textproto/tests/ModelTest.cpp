// The Finger, Whois and Quote tools as models, without widgets, inside the
// textproto peer's namespace: in.fingerd and fortune on peer.corvane.test,
// our whois and stalled servers on the services' own ports of
// models.corvane.test, and blackhole.corvane.test where a connect never
// completes. Page messages run on this thread through the command line's loop.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include "FingerJob.h"
#include "FingerModel.h"
#include "LoopDispatcher.h"
#include "PeerEnv.h"
#include "QuoteJob.h"
#include "QuoteModel.h"
#include "ServerLists.h"
#include "TextFixtures.h"
#include "WhoisJob.h"
#include "WhoisModel.h"

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kOwnAddr = "127.0.37.80";
constexpr const char* kOwnName = "models.corvane.test";
// The Stop cases' silent servers, apart from the other cases' servers.
constexpr const char* kStopAddr = "127.0.37.83";
constexpr const char* kStopName = "stops.corvane.test";
// Nothing listens here, whatever else runs.
constexpr const char* kIdleAddr = "127.0.37.84";
const std::string kDomainRecord = "Domain Name: CORVANE.EXAMPLE\r\nRegistrar: Example Registrar\r\n";
const std::string kCancelled = "\r\n**cancelled**\r\n";

// What a model tells its views.
class Recorder final : public ModelListener {
public:
    explicit Recorder(ToolModel& model) : m_model(model) { m_model.AddListener(this); }
    ~Recorder() override { m_model.RemoveListener(this); }
    std::vector<bool> busy;
    std::vector<std::string> messages;
    bool ended = false;

private:
    void BusyChanged(bool on) override { busy.push_back(on); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void JobEnded() override { ended = true; }
    ToolModel& m_model;
};

class TextModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!InTextNamespace())
            GTEST_SKIP() << "needs the textproto peer's namespace (root)";
    }

    template <typename Model>
    std::unique_ptr<Model> Make()
    {
        auto model = std::make_unique<Model>(app);
        model->Initialise();
        return model;
    }

    // Pumps the page messages until the job's last notice (bounded).
    bool WaitEnded(Recorder& r, std::chrono::milliseconds limit = 20s)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!r.ended && std::chrono::steady_clock::now() < until)
            loop.RunFor(20ms);
        return r.ended;
    }

    // Start, then the whole job.
    bool Run(ToolModel& model, Recorder& r)
    {
        return model.StartOrStop() && WaitEnded(r);
    }

    MemoryProfile profile;
    AppContext app{profile};
    LoopDispatcher loop;
};

std::string Text(const ToolModel& model) { return model.Output()->Text(); }

// ---- what the pages offer before a start --------------------------------------------

TEST_F(TextModelTest, ServerListsHoldTheSavedServersThenEachBuiltInOnce)
{
    const std::vector<std::string> builtIns(BuiltInWhoisServers().begin(), BuiltInWhoisServers().end());
    auto fresh = Make<WhoisModel>();
    EXPECT_EQ(fresh->Options().History("server").Items(), builtIns);
    EXPECT_EQ(fresh->Options().Text("server"), kDefaultWhoisServer);

    profile.WriteString("Whois", "Server0", "WHOIS.ARIN.NET");
    profile.WriteString("Whois", "Server1", "whois.corvane.test");
    profile.WriteString("Whois", "Server2", "whois.arin.net");   // the same server twice, as a hand edit may leave it
    auto saved = Make<WhoisModel>();
    std::vector<std::string> want = {"WHOIS.ARIN.NET", "whois.corvane.test"};
    for (const auto& s : builtIns)
        if (s != "whois.arin.net")
            want.push_back(s);
    EXPECT_EQ(saved->Options().History("server").Items(), want);
    EXPECT_EQ(saved->Options().Text("server"), "WHOIS.ARIN.NET") << "the first entry is chosen";

    auto quote = Make<QuoteModel>();
    EXPECT_EQ(quote->Options().History("host").Items(), std::vector<std::string>{kDefaultQuoteServer});
    EXPECT_EQ(quote->HostText(), kDefaultQuoteServer);
    profile.WriteString("Quote", "Name0", "127.0.37.17");
    auto quoteSaved = Make<QuoteModel>();
    EXPECT_EQ(quoteSaved->Options().History("host").Items(),
              (std::vector<std::string>{"127.0.37.17", kDefaultQuoteServer}));
    EXPECT_EQ(quoteSaved->HostText(), "127.0.37.17");
}

// The command line names the boxes by their labels; the mnemonics leave the
// page's own buttons (&Start, &Clear, &Help) theirs.
TEST_F(TextModelTest, BoxesAreFoundByLabelAndKeepTheButtonsMnemonics)
{
    auto finger = Make<FingerModel>();
    auto whois = Make<WhoisModel>();
    auto quote = Make<QuoteModel>();
    struct Case {
        ToolModel* model;
        const char* label;
        const char* option;
    } cases[] = {
        {finger.get(), "Finger String", "host"},
        {whois.get(), "search string", "host"},
        {whois.get(), "Server", "server"},
        {quote.get(), "Quote server", "host"},
    };
    for (const auto& c : cases) {
        const OptionDeclaration* spec = c.model->Options().FindByLabel(c.label);
        ASSERT_NE(spec, nullptr) << c.label;
        EXPECT_EQ(spec->name, c.option) << c.label;
    }
    for (ToolModel* model : {static_cast<ToolModel*>(finger.get()), static_cast<ToolModel*>(whois.get()),
                             static_cast<ToolModel*>(quote.get())}) {
        std::string taken = "sch";
        for (const auto& spec : model->Options().Specs()) {
            const auto amp = spec.label.find('&');
            ASSERT_NE(amp, std::string::npos) << spec.label;
            const char key = char(std::tolower(static_cast<unsigned char>(spec.label[amp + 1])));
            EXPECT_EQ(taken.find(key), std::string::npos) << spec.label;
            taken += key;
        }
    }
}

// ---- from Start to the answer -------------------------------------------------------

TEST_F(TextModelTest, FingerAsksInFingerdWithTheAnimationRunning)
{
    auto finger = Make<FingerModel>();
    Recorder r(*finger);
    finger->SetHostText("  root@peer.corvane.test ");
    ASSERT_TRUE(Run(*finger, r));
    EXPECT_NE(Text(*finger).find("Login: root"), std::string::npos) << Text(*finger);
    EXPECT_TRUE(Text(*finger).ends_with("\r\n**complete**\r\n"));
    EXPECT_EQ(finger->Outcome(), JobOutcome::Answered);
    EXPECT_EQ(r.busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(finger->PrintTitle(), "Finger root@peer.corvane.test");
    EXPECT_EQ(profile.GetString("Finger", "Name0"), "root@peer.corvane.test");
    EXPECT_EQ(finger->StartCaption(), "&Start");
}

TEST_F(TextModelTest, WhoisSendsTheSearchStringAsTypedToTheChosenServer)
{
    WhoisFixture server({{"corvane.example", kDomainRecord}}, kOwnAddr, kWhoisPort);
    ASSERT_EQ(server.Port(), kWhoisPort);
    auto whois = Make<WhoisModel>();
    Recorder r(*whois);
    whois->SetHostText("corvane.example");
    whois->Options().SetText("server", std::string(" ") + kOwnName);
    ASSERT_TRUE(Run(*whois, r));
    EXPECT_EQ(Text(*whois), kDomainRecord + "\r\n**complete**\r\n");
    EXPECT_EQ(whois->Outcome(), JobOutcome::Answered);
    EXPECT_EQ(whois->PrintTitle(), std::string("Whois corvane.example at ") + kOwnName);
    EXPECT_EQ(profile.GetString("Whois", "Name0"), "corvane.example");
    EXPECT_EQ(profile.GetString("Whois", "Server0"), kOwnName);
    EXPECT_EQ(whois->Options().History("server").Items().front(), kOwnName);

    // An empty search string is no reason to refuse: the server gets a bare line end.
    Recorder again(*whois);
    whois->SetHostText("");
    ASSERT_TRUE(Run(*whois, again));
    EXPECT_EQ(server.Queries(), (std::vector<std::string>{"corvane.example\r\n", "\r\n"}));
    EXPECT_EQ(whois->Outcome(), JobOutcome::Answered);
    EXPECT_EQ(profile.GetString("Whois", "Name0"), "corvane.example");
}

TEST_F(TextModelTest, QuoteFromFortuneWithItsStepsInTheStatusLine)
{
    auto quote = Make<QuoteModel>();
    Recorder r(*quote);
    quote->SetHostText("peer.corvane.test");
    ASSERT_TRUE(Run(*quote, r));
    EXPECT_EQ(Text(*quote), "A quote of the day for Corvane's tests,\r\n<9>indented with a tab.\r\n\r\n");
    EXPECT_EQ(quote->StatusText(), "completed");
    EXPECT_EQ(quote->Outcome(), JobOutcome::Answered);
    EXPECT_TRUE(r.busy.empty()) << "the Quote page runs no animation";
    EXPECT_EQ(quote->PrintTitle(), "Quote peer.corvane.test");
    EXPECT_EQ(profile.GetString("Quote", "Name0"), "peer.corvane.test");
}

// ---- failures ---------------------------------------------------------------------

TEST_F(TextModelTest, FailuresEndAsFailedOrDoNotStart)
{
    struct Case {
        const char* what;
        std::function<std::unique_ptr<ToolModel>()> make;
        bool starts;
        std::string shown;
    } cases[] = {
        {"Finger: no such name",
         [&] {
             auto m = Make<FingerModel>();
             m->SetHostText("x@nothing.corvane.test");
             return m;
         },
         true, "Failed to resolve name nothing.corvane.test\r\n\r\n**complete**\r\n"},
        {"Finger: nothing typed",
         [&] {
             auto m = Make<FingerModel>();
             m->SetHostText(" ");
             return m;
         },
         false, ""},
        {"Whois: no server",
         [&] {
             auto m = Make<WhoisModel>();
             m->SetHostText("corvane.example");
             m->Options().SetText("server", "0.0.0.0");
             return m;
         },
         false, ""},
        {"Quote: nothing listens",
         [&] {
             auto m = Make<QuoteModel>();
             m->SetHostText(kIdleAddr);
             return m;
         },
         true, "\r\n"},
    };
    for (const auto& c : cases) {
        auto model = c.make();
        Recorder r(*model);
        EXPECT_EQ(model->StartOrStop(), c.starts) << c.what;
        if (c.starts) {
            ASSERT_TRUE(WaitEnded(r)) << c.what;
        } else {
            EXPECT_EQ(r.messages, std::vector<std::string>{"Host Name or IP Address Required."}) << c.what;
            EXPECT_TRUE(r.busy.empty()) << c.what;
        }
        EXPECT_EQ(Text(*model), c.shown) << c.what;
        EXPECT_EQ(model->Outcome(), c.starts ? JobOutcome::Failed : JobOutcome::None) << c.what;
        EXPECT_FALSE(model->Busy()) << c.what;
    }
}

// ---- Stop -------------------------------------------------------------------------

enum class Tool { Finger, Whois, Quote };

TEST_F(TextModelTest, StopEndsAStalledJobAtOnceAndCountsAsFailed)
{
    TextServer silentFinger([](Peer& p) { p.WaitForClose(); }, kStopAddr, kFingerPort);
    TextServer silentWhois([](Peer& p) { p.WaitForClose(); }, kStopAddr, kWhoisPort);
    TextServer silentQuote([](Peer& p) { p.WaitForClose(); }, kStopAddr, kQuotePort);
    ASSERT_EQ(silentFinger.Port(), kFingerPort);
    ASSERT_EQ(silentWhois.Port(), kWhoisPort);
    ASSERT_EQ(silentQuote.Port(), kQuotePort);
    struct Case {
        Tool tool;
        const char* host;
        TextServer* server;   // the job waits once it holds a connection; none: in the connect
        std::string after;    // what the Stop adds to the pane
    } cases[] = {
        {Tool::Finger, "blackhole.corvane.test", nullptr, kCancelled},
        {Tool::Finger, kStopName, &silentFinger, kCancelled},
        {Tool::Whois, "blackhole.corvane.test", nullptr, kCancelled},
        {Tool::Whois, kStopName, &silentWhois, kCancelled},
        {Tool::Quote, "blackhole.corvane.test", nullptr, ""},
        {Tool::Quote, kStopName, &silentQuote, ""},
    };
    for (const auto& c : cases) {
        std::unique_ptr<ToolModel> model;
        switch (c.tool) {
        case Tool::Finger:
            model = Make<FingerModel>();
            model->SetHostText(std::string("q@") + c.host);
            break;
        case Tool::Whois:
            model = Make<WhoisModel>();
            model->SetHostText("q");
            model->Options().SetText("server", c.host);
            break;
        case Tool::Quote:
            model = Make<QuoteModel>();
            model->SetHostText(c.host);
            break;
        }
        const std::string what = model->Info().caption + (c.server ? ": silent server" : ": connect");
        Recorder r(*model);
        const int before = c.server ? c.server->Connections() : 0;
        ASSERT_TRUE(model->StartOrStop()) << what;
        for (int i = 0; i < 250 && c.server && c.server->Connections() == before; ++i)
            loop.RunFor(20ms);   // the job's start notice needs the loop
        ASSERT_TRUE(!c.server || c.server->Connections() > before) << what;
        loop.RunFor(300ms);
        ASSERT_TRUE(model->JobRunning()) << what;
        const std::string shown = Text(*model);
        const auto stopped = std::chrono::steady_clock::now();
        model->StartOrStop();   // the same button, now Stop
        ASSERT_TRUE(WaitEnded(r, 5s)) << what;
        EXPECT_LT(Since(stopped), 1000ms) << what;
        EXPECT_EQ(Text(*model), shown + c.after) << what;
        EXPECT_EQ(model->Outcome(), JobOutcome::Failed) << what;
        EXPECT_FALSE(model->Busy()) << what;
    }
}

} // namespace
} // namespace corvane::test
