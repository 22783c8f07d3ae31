// Every built page's option boxes show, from the moment the page appears,
// exactly what Start will use: the stored values after their range check, a
// clamped value at once. Through each model, and through each page's view.
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include "ToolCatalog.h"
#include "main/PageCatalog.h"
#include "platform/Worker.h"
#include "shell/CToolPage.h"

namespace corvane {
namespace {

using Values = std::map<std::string, std::string>;

struct StoredCase {
    const char* page;
    std::vector<std::tuple<std::string, std::string, std::string>> stored;   // section, key, value
    Values shown;                                                            // option → text
};

// What a user saved before closing the program, and what the page must show after starting it again.
const std::vector<StoredCase>& StoredCases()
{
    static const std::vector<StoredCase> cases = {
        {"Ping",
         {{"Ping", "PktCount", "20"}, {"Ping", "Delay", "2"}, {"Ping", "PktSize", "64"}, {"Ping", "Timeout", "900"},
          {"Ping", "Name0", "127.0.56.1"}},
         {{"count", "20"}, {"delay", "2"}, {"size", "64"}, {"timeout", "900"}, {"host", "127.0.56.1"}}},
        // Stored out of the page's rules: shown as Start will send them.
        {"Ping",
         {{"Ping", "PktCount", "2000"}, {"Ping", "Delay", "0"}, {"Ping", "PktSize", "10"}, {"Ping", "Timeout", "100"}},
         {{"count", "2000"}, {"delay", "1"}, {"size", "56"}, {"timeout", "500"}}},
        {"TraceRoute", {{"Trace", "Name0", "127.0.56.1"}},
         {{"hopCount", "32"}, {"timeout", "5000"}, {"resolve", "0"}, {"host", "127.0.56.1"}}},
        {"Lookup", {{"Lookup", "Name0", "corvane.example"}, {"Lookup", "DNS0", "127.0.56.53"}},
         {{"host", "corvane.example"}, {"server", "127.0.56.53"}, {"queryType", "A (address from name)"},
          {"verbose", "0"}}},
        {"Finger", {{"Finger", "Name0", "user@127.0.56.1"}}, {{"host", "user@127.0.56.1"}}},
        {"Whois", {{"Whois", "Name0", "corvane.example"}, {"Whois", "Server0", "127.0.56.43"}},
         {{"host", "corvane.example"}, {"server", "127.0.56.43"}}},
        {"Quote", {{"Quote", "Name0", "127.0.56.17"}}, {{"host", "127.0.56.17"}}},
        {"About", {}, {}},
    };
    return cases;
}

std::unique_ptr<ToolModel> MakeModel(const char* page, AppContext& app)
{
    const int index = FindTool(page, 0);
    EXPECT_GE(index, 0) << page;
    return ToolCatalog()[size_t(index)].create(app);
}

void Store(MemoryProfile& profile, const StoredCase& c)
{
    for (const auto& [section, key, value] : c.stored)
        profile.WriteString(section, key, value);
}

TEST(StoredOptions, EachModelShowsWhatStartWillUseAfterARestart)
{
    for (const StoredCase& c : StoredCases()) {
        MemoryProfile profile;
        Store(profile, c);
        AppContext app{profile};
        std::unique_ptr<ToolModel> model = MakeModel(c.page, app);
        std::vector<std::string> changed;
        struct Listener final : ModelListener {
            std::vector<std::string>& changed;
            explicit Listener(std::vector<std::string>& c) : changed(c) {}
            void OptionChanged(const std::string& name) override { changed.push_back(name); }
        } listener(changed);
        model->AddListener(&listener);
        model->Initialise();
        for (const auto& [name, text] : c.shown) {
            EXPECT_EQ(model->Options().Text(name), text) << c.page << " " << name;
            // A view that was built before the settings were read hears of every value.
            EXPECT_NE(std::find(changed.begin(), changed.end(), name), changed.end()) << c.page << " " << name;
        }
        model->RemoveListener(&listener);
        // About writes its report on a worker; it must end before the next case.
        EXPECT_TRUE(WaitForWorkers(std::chrono::seconds(5), [] { QCoreApplication::processEvents(); })) << c.page;
    }
}

// A value the page changes at Start shows its new value at once, and says so.
TEST(StoredOptions, AClampAtStartShowsAtOnce)
{
    struct ClampCase {
        const char* page;
        const char* option;
        const char* typed;
        const char* shown;
        const char* host;   // blank: Start stops at the host check, after clamping
    } cases[] = {
        {"Ping", "size", "10", "56", ""},
        {"Ping", "timeout", "1", "500", ""},
        {"Ping", "count", "2000", "2000", ""},
        {"TraceRoute", "hopCount", "1000", "255", "127.0.56.1"},
        {"TraceRoute", "timeout", "1", "900", "127.0.56.1"},
    };
    for (const ClampCase& c : cases) {
        MemoryProfile profile;
        AppContext app{profile};
        std::unique_ptr<ToolModel> model = MakeModel(c.page, app);
        model->Initialise();
        struct Listener final : ModelListener {
            std::vector<std::string> notices;
            void OptionAdjusted(const std::string& n) override { notices.push_back(n); }
        } listener;
        model->AddListener(&listener);
        model->Options().SetText(c.option, c.typed);
        model->SetHostText(c.host);
        model->StartOrStop();
        EXPECT_EQ(model->Options().Text(c.option), c.shown) << c.page << " " << c.option;
        EXPECT_EQ(listener.notices.empty(), std::string(c.typed) == c.shown) << c.page << " " << c.option;
        model->RequestStop();
        // The worker's last notice is sent to this thread: take it while waiting.
        EXPECT_TRUE(WaitForWorkers(std::chrono::seconds(5), [] { QCoreApplication::processEvents(); }))
            << c.page << " " << c.option;
        model->RemoveListener(&listener);
    }
}

// The text a control shows, as the option's text.
std::string Shown(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText().toStdString();
    if (auto* box = qobject_cast<QCheckBox*>(w))
        return box->isChecked() ? "1" : "0";
    return "?";
}

TEST(StoredOptions, EachPageShowsTheStoredValuesFromTheStart)
{
    for (const StoredCase& c : StoredCases()) {
        MemoryProfile profile;
        Store(profile, c);
        AppContext app{profile};
        std::unique_ptr<CToolPage> page(CreatePage(FindTool(c.page, 0), app));
        page->EnsureInitialised();
        for (const auto& [name, text] : c.shown) {
            QWidget* control = page->OptionWidget(name);
            ASSERT_NE(control, nullptr) << c.page << " " << name;
            EXPECT_EQ(Shown(control), text) << c.page << " " << name;
        }
    }
}

} // namespace
} // namespace corvane
