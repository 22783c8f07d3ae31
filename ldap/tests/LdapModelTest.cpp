// The LDAP tool as a model, without widgets: searches against slapd
// (tests/peers/ldap) for every operator, and our own directory servers for
// what slapd never does (a refused bind, garbage, a huge claim, deep
// nesting, an early close, a stalled or endless answer). Page messages run
// on this thread through the command line's loop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include "LdapFixtures.h"
#include "LdapModel.h"
#include "LoopDispatcher.h"
#include "platform/Profile.h"

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

// Every status text the model showed, line by line.
class StatusRecorder final : public ModelListener {
public:
    explicit StatusRecorder(ToolModel& model) : m_model(model) { m_model.AddListener(this); }
    ~StatusRecorder() override { m_model.RemoveListener(this); }
    std::vector<std::string> progress;   // line 2: progress and errors, each change
    std::vector<std::string> messages;
    void Reset()
    {
        progress.clear();
        m_last = m_model.StatusText(1);
    }

private:
    void StatusChanged() override
    {
        const std::string& now = m_model.StatusText(1);
        if (now != m_last)
            progress.push_back(now);
        m_last = now;
    }
    std::string m_last;
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    ToolModel& m_model;
};

class LdapModelTest : public ::testing::Test {
protected:
    void SetUp() override { model.Initialise(); }

    void Set(const char* field, const char* op, const char* value)
    {
        model.Options().SetText(LdapModel::kFieldOption, field);
        model.Options().SetText(LdapModel::kOperatorOption, op);
        model.Options().SetText(LdapModel::kValueOption, value);
    }
    // Starts a search and runs the loop until it has ended (bounded).
    bool Run(const char* server, std::chrono::milliseconds stopAfter = 0ms)
    {
        model.SetHostText(server);
        if (!model.StartOrStop())
            return false;
        const auto start = std::chrono::steady_clock::now();
        bool stopped = false;
        while (model.JobRunning() && std::chrono::steady_clock::now() - start < 20s) {
            loop.RunFor(10ms);
            if (!stopped && stopAfter > 0ms && std::chrono::steady_clock::now() - start > stopAfter) {
                model.RequestStop();
                stopped = true;
            }
        }
        loop.RunFor(10ms);
        return !model.JobRunning();
    }
    int Rows() const { return model.Table()->RowCount(); }
    std::string Cell(int row, int column) const { return model.Table()->Text(row, column); }

    LoopDispatcher loop;
    MemoryProfile profile;
    AppContext app{profile, 0, 0, &loop.Timers()};
    LdapModel model{app};
    StatusRecorder status{model};
};

TEST_F(LdapModelTest, EveryOperatorAgainstSlapd)
{
    struct Case {
        const char* field;
        const char* op;
        const char* value;
        int rows;
    } cases[] = {
        {"Last Name", "is", "Smith", 40},
        {"Last Name", "is like", "Smith", 40},
        {"Last Name", "begins with", "Smith", 60},
        {"Last Name", "ends with", "smith", 60},
        {"Last Name", "contains", "mith", 80},
        {"Last Name", "isn't", "Smith", 262},   // the two entries without sn as well
        {"Last Name", "doesn't contain", "mith", 222},
        {"uid", "is", "p0042", 1},               // a typed attribute type
        {"City", "is", "Köln", 50},              // UTF-8 both ways
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.op + " " + c.value);
        model.Clear();
        Set(c.field, c.op, c.value);
        ASSERT_TRUE(Run(kSlapdAddress));
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(model.StatusText(1), "completed");
        EXPECT_EQ(model.StatusText(0), "Found " + std::to_string(c.rows) + " matches");
        EXPECT_EQ(model.Outcome(), JobOutcome::Answered);
    }
    EXPECT_EQ(Cell(0, 4), "Köln");
    EXPECT_EQ(profile.GetString("LDAP", "LastOperField"), "City");
    EXPECT_EQ(profile.GetString("LDAP", "LastOperType"), "is");
    EXPECT_EQ(profile.GetString("LDAP", "Server0"), kSlapdAddress);
    EXPECT_EQ(profile.GetString("LDAP", "Name0"), "Köln");
}

TEST_F(LdapModelTest, RowsAreSortedByNameWithOtherAttributesInColumnsOfTheirOwn)
{
    Set("Full Name", "begins with", "Jörg S");
    ASSERT_TRUE(Run(kSlapdAddress));
    ASSERT_EQ(Rows(), 4);   // Smith twice, Smithson, Schmidt
    EXPECT_EQ(Cell(0, 0), "Jörg Schmidt");
    EXPECT_EQ(Cell(3, 0), "Jörg Smithson");
    EXPECT_EQ(Cell(0, 1), "p0269@corvane.test");
    const auto& columns = model.Table()->Columns();
    std::vector<std::string> headings;
    for (const auto& c : columns)
        headings.push_back(c.heading);
    EXPECT_EQ(headings, (std::vector<std::string>{"Common Name", "E-Mail", "Country", "State", "City",
                                                  "Organization", "Unit", "* uid", "* sn", "* givenName",
                                                  "* telephoneNumber"}));
    EXPECT_EQ(model.Table()->RowCopyText(0),
              "Jörg Schmidt\tp0269@corvane.test\tCH\tZH\tZürich\tExample Works\tSupport\tp0269\tSchmidt\tJörg\t"
              "+47 555 00269\n");
}

TEST_F(LdapModelTest, TheSearchRootComesFromTheEntryNamedByTheServer)
{
    profile.WriteString("LDAP", kSlapdAddress, "ou=Nowhere,dc=corvane,dc=test");
    Set("Last Name", "is", "Smith");
    model.SetHostText(kSlapdAddress);
    EXPECT_EQ(model.Options().Text(LdapModel::kSearchRootOption), "ou=Nowhere,dc=corvane,dc=test");
    ASSERT_TRUE(Run(kSlapdAddress));
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(model.StatusText(1), "No Such Object(0x20).") << "the code's text stays; no \"Search failed\"";
    EXPECT_EQ(model.Outcome(), JobOutcome::Failed);

    model.Options().SetText(LdapModel::kSearchRootOption, "ou=People,dc=corvane,dc=test");   // --field
    ASSERT_TRUE(Run(kSlapdAddress));
    EXPECT_EQ(Rows(), 40);
    EXPECT_EQ(profile.GetString("LDAP", kSlapdAddress), "ou=Nowhere,dc=corvane,dc=test") << "never written";
}

TEST_F(LdapModelTest, HostileServersFailCleanly)
{
    Bytes deep = Tlv(0x0A, {0});
    for (int i = 0; i < 40; ++i)
        deep = Tlv(0x30, deep);
    const Bytes half = BindResponse(1, 0);
    struct Case {
        const char* what;
        const char* address;
        Script script;
        std::vector<std::string> progress;
    } cases[] = {
        {"refused bind", "127.0.50.20", AnswerBind(49),
         {"Sending query to 127.0.50.20", "Invalid Credentials(0x31).", "Bind failed (0)"}},
        {"garbage", "127.0.50.21", Send(Text("HTTP/1.0 400 Bad Request\r\n\r\n"), true),
         {"Sending query to 127.0.50.21", "Bind failed (0)"}},
        {"claims 20 MiB", "127.0.50.22", Send({0x30, 0x84, 0x01, 0x40, 0, 0, 2, 1, 1}, false),
         {"Sending query to 127.0.50.22", "Bind failed (0)"}},
        {"nested too deep", "127.0.50.23", Send(Message(1, Tlv(0x61, deep)), false),
         {"Sending query to 127.0.50.23", "Bind failed (0)"}},
        {"closes mid-message", "127.0.50.24", Send(Bytes(half.begin(), half.begin() + 6), true),
         {"Sending query to 127.0.50.24", "Bind failed (0)"}},
        {"nothing listens", "127.0.50.29", nullptr, {"Sending query to 127.0.50.29", "Connect failed (10061)"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        status.Reset();
        auto server = c.script ? StartDirectory(c.address, c.script) : nullptr;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(Run(c.address));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << "no wait for what never comes";
        EXPECT_EQ(status.progress, c.progress);
        EXPECT_EQ(model.Outcome(), JobOutcome::Failed);
        EXPECT_EQ(Rows(), 0);
    }
}

TEST_F(LdapModelTest, ARefusedBindSendsNothingMore)
{
    std::atomic<bool> closedAfterBind{false};
    auto server = StartDirectory("127.0.50.25", [&](int fd, const std::atomic<bool>&) {
        WriteAll(fd, BindResponse(1, 49));
        closedAfterBind = ClientClosed(fd);
    });
    ASSERT_TRUE(Run("127.0.50.25"));
    server.reset();
    EXPECT_TRUE(closedAfterBind) << "no search, no unbind: the socket is closed";
}

TEST_F(LdapModelTest, StopEndsAStalledOrEndlessSearchKeepingItsRows)
{
    auto stalled = StartDirectory("127.0.50.26", StallAfterBind());
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Run("127.0.50.26", 300ms));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
    EXPECT_EQ(model.StatusText(1), "**cancelled**");
    EXPECT_EQ(model.Outcome(), JobOutcome::Failed);

    auto endless = StartDirectory("127.0.50.27", StreamEntries());
    start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Run("127.0.50.27", 400ms));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
    EXPECT_GT(Rows(), 3);
    EXPECT_EQ(model.StatusText(1), "**cancelled**");
    EXPECT_EQ(model.StatusText(0), "Found " + std::to_string(Rows()) + " matches");
}

TEST_F(LdapModelTest, EntriesBecomeRowsAsTheirAttributesSay)
{
    auto server = StartDirectory(
        "127.0.50.28",
        AnswerSearch({Entry(2, "uid=a", {{"CN", {"Upper"}}, {"mail", {"a@x.test"}}, {"o", {}}}),
                      Entry(2, "uid=b", {}),
                      Entry(2, "uid=c", {{"cn", {"bert\tand\x1b[31m\nred"}}, {"l", {"Oslo", "Bergen"}}}),
                      Entry(2, "uid=d", {{"cn", {"Anna"}}, {"mail", {std::string(300, 'm')}}})},
                     0));
    Set("Full Name", "contains", "x");
    ASSERT_TRUE(Run("127.0.50.28"));
    ASSERT_EQ(Rows(), 3) << "an entry without attributes adds no row";
    EXPECT_EQ(model.StatusText(0), "Found 4 matches");
    EXPECT_EQ(Cell(0, 0), "Anna");
    EXPECT_EQ(Cell(0, 1).size(), 255u);
    EXPECT_EQ(Cell(1, 0), "bert<9>and<27>[31m<10>red") << "network text escaped, one line";
    EXPECT_EQ(Cell(1, 4), "Oslo") << "the first value";
    EXPECT_EQ(Cell(2, 0), "unknown") << "CN is not cn";
    EXPECT_EQ(Cell(2, 7), "Upper");
    EXPECT_EQ(model.Table()->Columns()[7].heading, "* CN");

    // The sort rule: the first click on Common Name sorts descending, the
    // first on another column ascending; a second click on the same column
    // reverses. "unknown" rows sort by their empty name.
    auto column = [&](int c) {
        std::vector<std::string> texts;
        for (int r = 0; r < Rows(); ++r)
            texts.push_back(Cell(r, c));
        return texts;
    };
    model.OnHeaderClicked(0);
    EXPECT_EQ(column(0), (std::vector<std::string>{"bert<9>and<27>[31m<10>red", "Anna", "unknown"}));
    model.OnHeaderClicked(0);
    EXPECT_EQ(column(0), (std::vector<std::string>{"unknown", "Anna", "bert<9>and<27>[31m<10>red"}));
    model.OnHeaderClicked(4);
    EXPECT_EQ(column(4), (std::vector<std::string>{"", "", "Oslo"}));
    model.OnHeaderClicked(7);
    EXPECT_EQ(column(4), (std::vector<std::string>{"", "", "Oslo"})) << "other columns keep the order";

    model.Clear();
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(model.Table()->ColumnCount(), LdapModel::kFixedColumns);
}

// Rows that arrive after a header click follow the clicked column's order.
TEST_F(LdapModelTest, RowsAfterAHeaderClickFollowItsOrder)
{
    std::atomic<bool> clicked{false};
    auto server = StartDirectory("127.0.50.31", [&clicked](int fd, const std::atomic<bool>& stopping) {
        WriteAll(fd, BindResponse(1, 0));
        if (ReadRequest(fd).empty())
            return;
        WriteAll(fd, Entry(2, "uid=b", {{"cn", {"Bea"}}, {"l", {"Oslo"}}}));
        WriteAll(fd, Entry(2, "uid=o", {{"cn", {"Ola"}}, {"l", {"Bergen"}}}));
        for (int i = 0; i < 500 && !clicked && !stopping; ++i)
            std::this_thread::sleep_for(10ms);
        // By name these would go last and first.
        WriteAll(fd, Entry(2, "uid=z", {{"cn", {"Zed"}}, {"l", {"Alta"}}}));
        WriteAll(fd, Entry(2, "uid=a", {{"cn", {"Ann"}}, {"l", {"Tromsø"}}}));
        WriteAll(fd, SearchDone(2, 0));
        ReadRequest(fd);
    });
    Set("Full Name", "contains", "o");
    model.SetHostText("127.0.50.31");
    ASSERT_TRUE(model.StartOrStop());
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (Rows() < 2 && std::chrono::steady_clock::now() < until)
        loop.RunFor(10ms);
    ASSERT_EQ(Rows(), 2);
    model.OnHeaderClicked(4);   // City, ascending
    clicked = true;
    while (model.JobRunning() && std::chrono::steady_clock::now() < until)
        loop.RunFor(10ms);
    loop.RunFor(10ms);
    ASSERT_EQ(Rows(), 4);
    std::vector<std::string> cities;
    for (int r = 0; r < Rows(); ++r)
        cities.push_back(Cell(r, 4));
    EXPECT_EQ(cities, (std::vector<std::string>{"Alta", "Bergen", "Oslo", "Tromsø"}));
}

TEST_F(LdapModelTest, AnEmptyServerStartsNothing)
{
    model.SetHostText("  ");
    EXPECT_FALSE(model.StartOrStop());
    EXPECT_EQ(status.messages, std::vector<std::string>{"Host Name or IP Address Required."});
}

} // namespace
} // namespace corvane::test
