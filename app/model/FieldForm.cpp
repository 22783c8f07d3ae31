#include "FieldForm.h"

#include <algorithm>
#include "OptionDeclaration.h"

namespace corvane {

void FieldForm::AddField(const std::string& name, const std::string& label, bool multiLine)
{
    m_entries.push_back({name, label, false, {}, {}, multiLine});
    for (auto* l : m_listeners)
        l->FormLayoutChanged();
}

void FieldForm::AddList(const std::string& name, const std::string& label)
{
    m_entries.push_back({name, label, true, {}, {}, false});
    for (auto* l : m_listeners)
        l->FormLayoutChanged();
}

int FieldForm::IndexOf(const std::string& name) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].name == name)
            return int(i);
    return -1;
}

const FieldForm::Entry* FieldForm::Find(const std::string& name) const
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &m_entries[size_t(i)];
}

void FieldForm::SetField(const std::string& name, const std::string& value)
{
    const int i = IndexOf(name);
    if (i < 0 || m_entries[size_t(i)].value == value)
        return;
    m_entries[size_t(i)].value = value;
    Changed(i);
}

void FieldForm::AddListItem(const std::string& name, const std::string& item)
{
    const int i = IndexOf(name);
    if (i < 0)
        return;
    m_entries[size_t(i)].items.push_back(item);
    Changed(i);
}

void FieldForm::Clear()
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.value.empty() && e.items.empty())
            continue;
        e.value.clear();
        e.items.clear();
        Changed(int(i));
    }
}

std::string FieldForm::Text() const
{
    std::string text;
    for (const Entry& e : m_entries) {
        const std::string label = PlainLabel(e.label);
        if (!e.isList) {
            text += label + ": " + e.value + "\r\n";
            continue;
        }
        text += label + ":\r\n";
        for (const auto& item : e.items)
            text += "  " + item + "\r\n";
    }
    return text;
}

void FieldForm::RemoveListener(FieldFormListener* l)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), l), m_listeners.end());
}

void FieldForm::Changed(int index)
{
    for (auto* l : m_listeners)
        l->FieldChanged(index);
}

} // namespace corvane
