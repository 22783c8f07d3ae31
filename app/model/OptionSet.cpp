#include "OptionSet.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace corvane {
namespace {

const std::string kEmpty;

std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "Timeout (ms)" → "Timeout"
std::string WithoutUnit(const std::string& label)
{
    const auto open = label.find(" (");
    return open == std::string::npos ? label : label.substr(0, open);
}

std::string CommandLineName(const OptionDeclaration& spec)
{
    return Lower(PlainLabel(spec.label.empty() ? spec.name : spec.label));
}

} // namespace

bool ParseWholeNumber(const std::string& text, long long* value)
{
    if (text.empty() || text.size() > 20)
        return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size() || std::isspace(static_cast<unsigned char>(text[0])))
        return false;
    *value = v;
    return true;
}

void OptionSet::Declare(OptionDeclaration spec)
{
    m_values[spec.name] = spec.defaultText;
    if (spec.kind == OptionKind::History)
        m_histories[spec.name];
    m_specs.push_back(std::move(spec));
}

const OptionDeclaration* OptionSet::Spec(const std::string& name) const
{
    for (const auto& s : m_specs)
        if (s.name == name)
            return &s;
    return nullptr;
}

const std::string& OptionSet::Text(const std::string& name) const
{
    auto it = m_values.find(name);
    return it == m_values.end() ? kEmpty : it->second;
}

long long OptionSet::Number(const std::string& name) const
{
    long long v = 0;
    return ParseWholeNumber(Text(name), &v) ? v : 0;
}

int OptionSet::ChoiceCode(const std::string& name) const
{
    const OptionDeclaration* spec = Spec(name);
    if (!spec)
        return -1;
    for (const auto& item : spec->choices)
        if (item.text == Text(name))
            return item.code;
    return -1;
}

HistoryList& OptionSet::History(const std::string& name) { return m_histories[name]; }

const HistoryList& OptionSet::History(const std::string& name) const
{
    static const HistoryList none;
    auto it = m_histories.find(name);
    return it == m_histories.end() ? none : it->second;
}

void OptionSet::SetText(const std::string& name, const std::string& text)
{
    std::string& v = m_values[name];
    if (v == text)
        return;
    v = text;
    Changed(name);
}

void OptionSet::Changed(const std::string& name)
{
    if (!m_changed)
        return;
    m_changed(name);
    // Controls that follow this flag change their enabled state with it.
    for (const auto& s : m_specs)
        if (s.enabledBy == name || s.enabledBy == "!" + name)
            m_changed(s.name);
}

bool OptionSet::Enabled(const std::string& name) const
{
    const OptionDeclaration* spec = Spec(name);
    if (!spec || spec->enabledBy.empty())
        return true;
    if (spec->enabledBy[0] == '!')
        return !Flag(spec->enabledBy.substr(1));
    return Flag(spec->enabledBy);
}

void OptionSet::SetChoices(const std::string& name, std::vector<ChoiceItem> items)
{
    auto it = std::find_if(m_specs.begin(), m_specs.end(), [&](const OptionDeclaration& s) { return s.name == name; });
    if (it == m_specs.end())
        return;
    it->choices = std::move(items);
    const std::string current = Text(name);
    const bool kept = std::any_of(it->choices.begin(), it->choices.end(),
                                  [&](const ChoiceItem& c) { return c.text == current; });
    m_values[name] = kept || it->choices.empty() ? current : it->choices.front().text;
    if (m_changed)
        m_changed(name);
}

void OptionSet::NotifyAllChanged()
{
    if (!m_changed)
        return;
    for (const auto& s : m_specs)
        m_changed(s.name);
}

void OptionSet::NotifyHistoryChanged(const std::string& name)
{
    if (m_changed)
        m_changed(name);
}

const OptionDeclaration* OptionSet::FindByLabel(const std::string& label, int* radioItem) const
{
    const std::string wanted = Lower(PlainLabel(label));
    if (radioItem)
        *radioItem = -1;
    for (const auto& s : m_specs)
        if (CommandLineName(s) == wanted || Lower(s.name) == wanted)
            return &s;
    for (const auto& s : m_specs) {
        if (s.kind != OptionKind::Radio || !radioItem)
            continue;
        for (size_t i = 0; i < s.choices.size(); ++i) {
            if (Lower(PlainLabel(s.choices[i].text)) == wanted) {
                *radioItem = int(i);
                return &s;
            }
        }
    }
    const OptionDeclaration* found = nullptr;
    for (const auto& s : m_specs) {
        if (WithoutUnit(CommandLineName(s)) != wanted)
            continue;
        if (found)
            return nullptr;   // ambiguous without the unit
        found = &s;
    }
    return found;
}

bool OptionSet::SetFromText(const OptionDeclaration& spec, const std::string& value, std::string* error,
                            int radioItem)
{
    const std::string shown = PlainLabel(spec.label.empty() ? spec.name : spec.label);
    if (radioItem >= 0 && size_t(radioItem) < spec.choices.size()) {
        if (value != "1") {
            *error = "\"" + PlainLabel(spec.choices[size_t(radioItem)].text) +
                     "\" takes 1 (it is one of a group: choose another item with =1)";
            return false;
        }
        SetText(spec.name, spec.choices[size_t(radioItem)].text);
        return true;
    }
    switch (spec.kind) {
    case OptionKind::Number: {
        long long n = 0;
        if (!value.empty() && (!ParseWholeNumber(value, &n) || n < spec.min || n > spec.max)) {
            *error = "\"" + shown + "\" takes a whole number from " + std::to_string(spec.min) + " to " +
                     std::to_string(spec.max);
            return false;
        }
        SetText(spec.name, value);
        return true;
    }
    case OptionKind::Flag:
        if (value != "0" && value != "1") {
            *error = "\"" + shown + "\" takes 0 or 1";
            return false;
        }
        SetText(spec.name, value);
        return true;
    case OptionKind::Choice:
    case OptionKind::Radio:
        return SetChoiceFromText(spec, value, error);
    case OptionKind::Text:
    case OptionKind::History:
        SetText(spec.name, value);
        return true;
    }
    return false;
}

bool OptionSet::SetChoiceFromText(const OptionDeclaration& spec, const std::string& value, std::string* error)
{
    const std::string shown = PlainLabel(spec.label.empty() ? spec.name : spec.label);
    for (const auto& item : spec.choices) {
        if (!value.empty() && Lower(PlainLabel(item.text)).rfind(Lower(value), 0) == 0) {
            SetText(spec.name, item.text);
            return true;
        }
    }
    if (spec.editable && !value.empty()) {
        SetText(spec.name, value);
        return true;
    }
    *error = "no item of \"" + shown + "\" begins with \"" + value + "\"; the items are:";
    for (const auto& item : spec.choices)
        *error += "\n  " + PlainLabel(item.text);
    return false;
}

void OptionSet::Load(const Profile& profile, const std::string& section, const std::string& historySkip)
{
    for (const auto& s : m_specs) {
        if (s.kind == OptionKind::History && !s.historyPrefix.empty()) {
            HistoryList& h = m_histories[s.name];
            h.SetItems({});
            for (const auto& item : s.choices)
                h.AddUnique(item.text);
            h.Load(profile, section, s.historyPrefix, historySkip, s.maxLength);
            if (!h.Items().empty())
                m_values[s.name] = h.Items().front();
        }
        if (!s.key.empty() && profile.Contains(section, s.key))
            LoadValue(s, profile, section);
    }
}

// Values from a file are checked against the declaration before anything
// uses them: a number out of range or an unknown item keeps the default.
void OptionSet::LoadValue(const OptionDeclaration& s, const Profile& profile, const std::string& section)
{
    const std::string stored = profile.GetString(section, s.key);
    const bool choice = s.kind == OptionKind::Choice || s.kind == OptionKind::Radio;
    if (s.kind == OptionKind::Text || s.kind == OptionKind::History) {
        m_values[s.name] = stored;
        return;
    }
    long long v = 0;
    const bool number = ParseWholeNumber(stored, &v);
    if (choice) {
        for (const auto& item : s.choices) {
            if (s.store == StoreAs::Text ? item.text == stored : number && item.code == v) {
                m_values[s.name] = item.text;
                return;
            }
        }
        if (s.editable && s.store == StoreAs::Text)
            m_values[s.name] = stored;
        return;
    }
    const long long low = s.kind == OptionKind::Flag ? 0 : s.min;
    const long long high = s.kind == OptionKind::Flag ? 1 : s.max;
    if (number && v >= low && v <= high)
        m_values[s.name] = std::to_string(v);
}

void OptionSet::Save(Profile& profile, const std::string& section) const
{
    for (const auto& s : m_specs) {
        if (s.key.empty())
            continue;
        const bool choice = s.kind == OptionKind::Choice || s.kind == OptionKind::Radio;
        if (choice && s.store == StoreAs::Code)
            profile.WriteInt(section, s.key, ChoiceCode(s.name));
        else if (choice || s.kind == OptionKind::Text || s.kind == OptionKind::History)
            profile.WriteString(section, s.key, Text(s.name));
        else
            profile.WriteInt(section, s.key, int(std::clamp(Number(s.name), -2147483647LL - 1, 2147483647LL)));
    }
}

} // namespace corvane
