// Options of every kind survive a restart as what they are, radio groups and
// editable choices are reachable from the command line, and enable rules
// follow their flag.
#include <gtest/gtest.h>
#include "model/OptionSet.h"
#include "model/ReadOnlyProfile.h"

namespace corvane {
namespace {

const std::vector<ChoiceItem> kHow = {{"&Get", 0}, {"Get &Next", 1}, {"Get &All Subitems", 2}};

// A tool's worth of options of every kind, declared as a page would.
void DeclareAll(OptionSet& o)
{
    OptionDeclaration field = ChoiceOption("field", "&Field:", {{"Full Name", 0}, {"City", 1}});
    field.key = "LastOperField";
    field.editable = true;
    o.Declare(field);
    OptionDeclaration oper = ChoiceOption("oper", "&Operator:", {{"equals", 0}, {"begins with", 1}});
    oper.key = "LastOperType";
    o.Declare(oper);
    o.Declare(RadioOption("how", "", "How", kHow, 1));
    OptionDeclaration contact = TextOption("contact", "&Contact:", "Contact");
    contact.multiLine = true;
    o.Declare(contact);
    OptionDeclaration root = TextOption("root", "Search Root", "Root");
    root.hasControl = false;
    o.Declare(root);
    o.Declare(FlagOption("resolve", "&Resolve Names", "Resolve"));
    o.Declare(FlagOption("ports", "Scan &Ports", "ScanPorts"));
    OptionDeclaration port1 = NumberOption("port1", "Port&1:", "Port1", 20, 0, 65535);
    port1.enabledBy = "ports";
    o.Declare(port1);
}

struct StoredCase {
    const char* what;
    const char* name;
    const char* typed;     // what the user left in the field
    const char* key;
    const char* stored;    // what the settings file then holds
};

TEST(OptionKinds, EachKindIsStoredAsWhatItIsAndSurvivesARestart)
{
    const StoredCase cases[] = {
        {"a keyed choice is stored as its text", "oper", "begins with", "LastOperType", "begins with"},
        {"an editable choice keeps typed text", "field", "State", "LastOperField", "State"},
        {"an editable choice keeps an item", "field", "City", "LastOperField", "City"},
        {"a radio group is stored as its code", "how", "Get &All Subitems", "How", "2"},
        {"a multi-line text keeps its lines", "contact", "Ann\r\nRoom 4", "Contact", "Ann\r\nRoom 4"},
        {"a value without a control is stored", "root", "o=Example", "Root", "o=Example"},
        {"a ticked box", "resolve", "1", "Resolve", "1"},
    };
    for (const auto& c : cases) {
        MemoryProfile profile;
        OptionSet before;
        DeclareAll(before);
        before.SetText(c.name, c.typed);
        before.Save(profile, "Tool");
        EXPECT_EQ(profile.GetString("Tool", c.key), c.stored) << c.what;
        OptionSet after;
        DeclareAll(after);
        after.Load(profile, "Tool", "(stack)");
        EXPECT_EQ(after.Text(c.name), c.typed) << c.what;
    }
}

TEST(OptionKinds, StoredValuesThatNoItemHasKeepTheDefault)
{
    MemoryProfile profile;
    profile.WriteString("Tool", "LastOperType", "contains");   // not an item
    profile.WriteString("Tool", "How", "7");
    OptionSet o;
    DeclareAll(o);
    o.Load(profile, "Tool", "(stack)");
    EXPECT_EQ(o.Text("oper"), "equals");
    EXPECT_EQ(o.RadioCode("how"), 1);
}

struct FieldCase {
    const char* label;
    const char* value;
    const char* option;
    const char* expected;   // nullptr: refused
};

TEST(OptionKinds, TheCommandLineReachesRadioButtonsAndEditableChoices)
{
    const FieldCase cases[] = {
        {"Get All Subitems", "1", "how", "Get &All Subitems"},
        {"get next", "1", "how", "Get &Next"},
        {"Get", "1", "how", "&Get"},
        {"Get", "0", "how", nullptr},
        {"how", "get a", "how", "Get &All Subitems"},
        {"Field", "ci", "field", "City"},
        {"Field", "Mail", "field", "Mail"},
        {"Operator", "contains", "oper", nullptr},
        {"Operator", "", "oper", nullptr},
        {"Search Root", "o=Example, c=US", "root", "o=Example, c=US"},
    };
    for (const auto& c : cases) {
        OptionSet o;
        DeclareAll(o);
        int radioItem = -1;
        const OptionDeclaration* spec = o.FindByLabel(c.label, &radioItem);
        ASSERT_NE(spec, nullptr) << c.label;
        EXPECT_EQ(spec->name, c.option) << c.label;
        std::string error;
        const bool set = o.SetFromText(*spec, c.value, &error, radioItem);
        EXPECT_EQ(set, c.expected != nullptr) << c.label << "=" << c.value << ": " << error;
        if (c.expected)
            EXPECT_EQ(o.Text(c.option), c.expected) << c.label << "=" << c.value;
        else
            EXPECT_FALSE(error.empty()) << c.label << "=" << c.value;
    }
}

TEST(OptionKinds, AnEnableRuleFollowsItsFlagAndTellsTheFollowers)
{
    OptionSet o;
    DeclareAll(o);
    OptionDeclaration allIp = FlagOption("allip", "All IP", "");
    allIp.enabledBy = "!ports";   // enabled while the flag is clear
    o.Declare(allIp);
    EXPECT_TRUE(o.Enabled("allip"));
    std::vector<std::string> changed;
    o.SetChangeHook([&](const std::string& name) { changed.push_back(name); });
    EXPECT_FALSE(o.Enabled("port1"));
    EXPECT_TRUE(o.Enabled("resolve"));
    o.SetText("ports", "1");
    EXPECT_TRUE(o.Enabled("port1"));
    EXPECT_FALSE(o.Enabled("allip"));
    EXPECT_EQ(changed, (std::vector<std::string>{"ports", "port1", "allip"})) << "the followers hear their flag change";
}

} // namespace
} // namespace corvane
