#pragma once
// A tool's options: the declarations and their current values. Values are
// kept as text (what the field shows); readers convert and the tool clamps.
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "HistoryList.h"
#include "OptionDeclaration.h"
#include "platform/Profile.h"

namespace corvane {

class OptionSet final {
public:
    // Called after a value, a choice list or a history changed.
    using ChangeHook = std::function<void(const std::string& name)>;

    void Declare(OptionDeclaration spec);
    void SetChangeHook(ChangeHook hook) { m_changed = std::move(hook); }

    const std::vector<OptionDeclaration>& Specs() const { return m_specs; }
    const OptionDeclaration* Spec(const std::string& name) const;

    const std::string& Text(const std::string& name) const;
    // Number: the value (0 for an empty or unreadable field); Flag: 0 or 1.
    long long Number(const std::string& name) const;
    bool Flag(const std::string& name) const { return Number(name) != 0; }
    // Choice: the code of the selected item (-1 when none).
    int ChoiceCode(const std::string& name) const;
    HistoryList& History(const std::string& name);
    const HistoryList& History(const std::string& name) const;

    // Sets without checking (views; the tool after clamping). Notifies on change.
    void SetText(const std::string& name, const std::string& text);
    void SetNumber(const std::string& name, long long value) { SetText(name, std::to_string(value)); }
    // Replaces a Choice's items; keeps the selected text when the new list has it.
    void SetChoices(const std::string& name, std::vector<ChoiceItem> items);
    void NotifyHistoryChanged(const std::string& name);
    // Every option changed (after settings were read): views show them all again.
    void NotifyAllChanged();

    // Radio: the code of the selected item (-1 when none).
    int RadioCode(const std::string& name) const { return ChoiceCode(name); }
    // False while the Flag the option follows (`enabledBy`) is clear.
    bool Enabled(const std::string& name) const;

    // The option the command line means by `label`: its label or name without
    // "&", ":" and blanks at the ends, any case; or, when only one option
    // matches so, the label without its unit in brackets ("Timeout"); or the
    // text of one radio button, whose index then goes to `radioItem`.
    const OptionDeclaration* FindByLabel(const std::string& label, int* radioItem = nullptr) const;
    // Checks `value` against the declaration and sets it; false with `error`.
    // For one radio button (`radioItem`), "1" selects it.
    bool SetFromText(const OptionDeclaration& spec, const std::string& value, std::string* error,
                     int radioItem = -1);

    // Reads stored values (out-of-range numbers give the default) and histories.
    void Load(const Profile& profile, const std::string& section, const std::string& historySkip);
    // Writes every stored option's current value.
    void Save(Profile& profile, const std::string& section) const;

private:
    bool SetChoiceFromText(const OptionDeclaration& spec, const std::string& value, std::string* error);
    void LoadValue(const OptionDeclaration& s, const Profile& profile, const std::string& section);
    void Changed(const std::string& name);

    std::vector<OptionDeclaration> m_specs;
    std::map<std::string, std::string> m_values;
    std::map<std::string, HistoryList> m_histories;
    ChangeHook m_changed;
};

// Parses a whole decimal number (optional sign); false for anything else.
bool ParseWholeNumber(const std::string& text, long long* value);

} // namespace corvane
