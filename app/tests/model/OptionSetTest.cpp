// Option declarations: what each kind accepts from the command line and from
// stored settings, and how the command line finds an option by its label.
#include <gtest/gtest.h>
#include <climits>
#include "model/OptionSet.h"

namespace corvane {
namespace {

OptionSet Sample()
{
    OptionSet o;
    o.Declare(NumberOption("count", "Co&unt:", "PktCount", 5, 0, INT_MAX));
    o.Declare(NumberOption("replyWait", "&Timeout (ms):", "Timeout", 5000, 0, INT_MAX));
    o.Declare(NumberOption("hops", "Hops:", "", 32, 5, 255));
    o.Declare(ChoiceOption("type", "&Query Type:", {{"A (address from name)", 1}, {"ALL (all)", 255}}));
    o.Declare(FlagOption("verbose", "&Verbose", "Verbose"));
    o.Declare(TextOption("field", "", "Field", "cn"));
    return o;
}

TEST(OptionSet, ValuesFromTheCommandLine)
{
    struct Case {
        const char* label;
        const char* value;
        bool accepted;
        const char* option;   // the option set
        const char* stored;   // its text afterwards
    } cases[] = {
        {"Timeout (ms)", "60000", true, "replyWait", "60000"},   // the whole range, not a spin box's 32767
        {"timeout", "2147483647", true, "replyWait", "2147483647"},
        {"Timeout", "2147483648", false, "replyWait", "5000"},
        {"Count", "", true, "count", ""},                      // emptied: the tool's rule for empty applies
        {"Count", "12abc", false, "count", "5"},
        {"Count", "-1", false, "count", "5"},
        {"Hops", "4", false, "hops", "32"},
        {"Query Type", "all", true, "type", "ALL (all)"},        // first item that begins so, any case
        {"Query Type", "MX", false, "type", "A (address from name)"},
        {"Query Type", "", false, "type", "A (address from name)"},   // empty begins every item: refused
        {"Verbose", "1", true, "verbose", "1"},
        {"Verbose", "yes", false, "verbose", "0"},
        {"Field", "uid", true, "field", "uid"},                  // no label shown: its name serves
    };
    for (const Case& c : cases) {
        OptionSet o = Sample();
        SCOPED_TRACE(std::string(c.label) + "=" + c.value);
        const OptionDeclaration* spec = o.FindByLabel(c.label);
        ASSERT_NE(spec, nullptr);
        EXPECT_EQ(spec->name, c.option);
        std::string error;
        EXPECT_EQ(o.SetFromText(*spec, c.value, &error), c.accepted) << error;
        EXPECT_EQ(o.Text(c.option), c.stored);
        EXPECT_EQ(error.empty(), c.accepted);
    }
}

TEST(OptionSet, LabelsMatchWithoutMnemonicColonOrUnit)
{
    OptionSet o = Sample();
    for (const char* label : {"&Timeout (ms):", "  timeout (MS) ", "Timeout", "COUNT:", "query type"})
        EXPECT_NE(o.FindByLabel(label), nullptr) << label;
    EXPECT_EQ(o.FindByLabel("Time"), nullptr);
    // Two options that differ only in their unit: the bare word names neither.
    o.Declare(NumberOption("timeoutSec", "Timeout (sec):", "", 1, 0, 9));
    EXPECT_EQ(o.FindByLabel("Timeout"), nullptr);
    EXPECT_EQ(o.FindByLabel("Timeout (sec)")->name, "timeoutSec");
}

TEST(OptionSet, StoredNumbersOutsideTheirRangeGiveTheDefault)
{
    struct Case {
        const char* stored;
        const char* wanted;
    } cases[] = {{"60000", "60000"}, {"-2147483648", "5000"}, {"99999999999999999999", "5000"},
                 {"junk", "5000"},   {"0x10", "5000"},       {"", "5000"}};
    for (const Case& c : cases) {
        MemoryProfile profile;
        profile.WriteString("Ping", "Timeout", c.stored);
        profile.WriteString("Ping", "Verbose", "7");
        OptionSet o = Sample();
        o.Load(profile, "Ping", "(stack)");
        EXPECT_EQ(o.Text("replyWait"), c.wanted) << c.stored;
        EXPECT_EQ(o.Text("verbose"), "0") << "a flag is 0 or 1";
    }
    MemoryProfile ticked;
    ticked.WriteString("Ping", "Verbose", "1");
    OptionSet o = Sample();
    o.Load(ticked, "Ping", "(stack)");
    EXPECT_TRUE(o.Flag("verbose")) << "a stored 1 reads back ticked";
}

TEST(OptionSet, SaveWritesEveryStoredOption)
{
    OptionSet o = Sample();
    o.SetText("count", "");
    o.SetText("field", "mail");
    MemoryProfile profile;
    o.Save(profile, "LDAP");
    EXPECT_EQ(profile.GetInt("LDAP", "PktCount", -1), 0);
    EXPECT_EQ(profile.GetString("LDAP", "Field"), "mail");
    EXPECT_FALSE(profile.Contains("LDAP", "hops")) << "no settings key, nothing written";
}

TEST(OptionSet, ChangedChoicesKeepTheSelectionWhenTheyCan)
{
    OptionSet o = Sample();
    std::vector<std::string> changed;
    o.SetChangeHook([&](const std::string& name) { changed.push_back(name); });
    o.SetText("type", "ALL (all)");
    o.SetChoices("type", {{"ALL (all)", 255}, {"MX", 15}});
    EXPECT_EQ(o.Text("type"), "ALL (all)");
    EXPECT_EQ(o.ChoiceCode("type"), 255);
    o.SetChoices("type", {{"A", 1}, {"PTR", 12}});
    EXPECT_EQ(o.Text("type"), "A");
    EXPECT_EQ(changed, (std::vector<std::string>{"type", "type", "type"}));
}

TEST(HistoryList, SaveKeepsOneEntryNewestFirstAndAtMost150)
{
    MemoryProfile profile;
    for (int i = 0; i < 150; ++i)
        profile.WriteString("Ping", "Name" + std::to_string(i), "host" + std::to_string(i));
    profile.WriteString("Ping", "Name3", "(Stack)");
    HistoryList h;
    h.Load(profile, "Ping", "Name", "(stack)");
    EXPECT_EQ(h.Items().size(), 149u) << "the placeholder is never listed";
    h.Save(profile, "Ping", "Name", "HOST7");   // a host of the list, in other letters
    EXPECT_EQ(h.Items().front(), "HOST7");
    EXPECT_EQ(profile.GetString("Ping", "Name0"), "HOST7");
    EXPECT_EQ(std::count(h.Items().begin(), h.Items().end(), "host7"), 0);
    h.Save(profile, "Ping", "Name", "");
    EXPECT_EQ(h.Items().front(), "HOST7") << "an empty text is never saved";
}

TEST(HistoryList, AnEntryThatBeginsAnotherIsNoDuplicate)
{
    MemoryProfile profile;
    HistoryList h;
    h.Save(profile, "Ping", "Name", "198.51.100.1");
    h.Save(profile, "Ping", "Name", "198.51.100.12");
    EXPECT_EQ(h.Items(), (std::vector<std::string>{"198.51.100.12", "198.51.100.1"}));
}

// A settings file is outside input: entries longer than the field takes are
// dropped as the history is read, by the model as by the list itself.
TEST(HistoryList, EntriesLongerThanTheFieldAreDroppedWhenRead)
{
    MemoryProfile profile;
    profile.WriteString("Ping", "Name0", std::string(kHistoryEntryLimit, 'a'));
    profile.WriteString("Ping", "Name1", std::string(kHistoryEntryLimit + 1, 'b'));
    profile.WriteString("Ping", "Name2", std::string(5 << 20, 'c'));
    profile.WriteString("Ping", "Name3", "198.51.100.7");
    HistoryList h;
    h.Load(profile, "Ping", "Name", "");
    EXPECT_EQ(h.Items(), (std::vector<std::string>{std::string(kHistoryEntryLimit, 'a'), "198.51.100.7"}));

    OptionSet o;
    OptionDeclaration url = HistoryOption("url", "&URL", "Name");
    url.maxLength = 511;
    o.Declare(url);
    profile.WriteString("Ping", "Name1", std::string(511, 'b'));
    o.Load(profile, "Ping", "");
    EXPECT_EQ(o.History("url").Items().size(), 3u) << "a field of 511 characters keeps one of 511";
    EXPECT_EQ(o.Text("url"), std::string(kHistoryEntryLimit, 'a'));
}

} // namespace
} // namespace corvane
