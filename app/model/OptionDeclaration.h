#pragma once
// One declaration per tool option: from it the page builds the labelled
// control, the settings are read and written, a value typed or given on the
// command line is checked, and the command line finds the option by label.
#include <cstddef>
#include <string>
#include <vector>

namespace corvane {

enum class OptionKind {
    Number,    // whole number in [min, max]; an emptied field reads as 0
    Text,      // free text
    Choice,    // one item of a fixed list (drop-down list)
    Flag,      // check box: "0" or "1"
    History,   // editable drop-down with a remembered list
    Radio,     // one item of a fixed list, shown as a group of radio buttons
};

// How a keyed Choice, Radio or History value is written to the settings.
enum class StoreAs {
    Text,   // the item's text (a choice read back by what it says)
    Code,   // the item's code as a number
};

struct ChoiceItem {
    std::string text;
    int code = 0;
};

struct OptionDeclaration {
    std::string name;          // control name; also what the command line takes when `label` is empty
    std::string label;         // shown beside the control (check box: its text); "&" marks the mnemonic
    OptionKind kind = OptionKind::Text;
    std::string key;           // settings entry in the tool's section; empty: not stored
    std::string defaultText;   // initial text (Number and Flag: decimal)
    long long min = 0;         // Number: what the field, the settings and the command line accept
    long long max = 0;
    std::vector<ChoiceItem> choices;   // Choice: the items; History: items always offered first
    std::string historyPrefix;         // History: entries prefix0..prefix149 in the section
    size_t maxLength = 255;            // History: longer stored entries are dropped when read
    StoreAs store = StoreAs::Text;     // Choice, Radio, History with a key
    bool editable = false;             // Choice: the box also takes typed text
    bool multiLine = false;            // Text: a multi-line box
    bool hasControl = true;            // false: stored and set from the command line, never shown
    std::string enabledBy;             // name of a Flag: the control is enabled only while it is set
                                       // ("!name": only while it is clear)
};

// Builders that keep declaration tables readable.
OptionDeclaration NumberOption(std::string name, std::string label, std::string key, long long def, long long min,
                        long long max);
OptionDeclaration TextOption(std::string name, std::string label, std::string key, std::string def = {});
OptionDeclaration ChoiceOption(std::string name, std::string label, std::vector<ChoiceItem> items);
OptionDeclaration FlagOption(std::string name, std::string label, std::string key, bool def = false);
OptionDeclaration HistoryOption(std::string name, std::string label, std::string prefix);
// Radio buttons, one per item; stored as the selected item's code.
OptionDeclaration RadioOption(std::string name, std::string label, std::string key, std::vector<ChoiceItem> items,
                              int defaultCode);

// "&Timeout (ms):" → "Timeout (ms)": what the command line and messages show.
std::string PlainLabel(const std::string& label);

} // namespace corvane
