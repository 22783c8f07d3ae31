#include "HistoryList.h"

#include <algorithm>
#include <cctype>

namespace corvane {

bool SameTextIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

void HistoryList::Load(const Profile& profile, const std::string& section, const std::string& prefix,
                       const std::string& skip, size_t maxLength)
{
    for (int i = 0; i < kHistorySize; ++i) {
        std::string v = profile.GetString(section, prefix + std::to_string(i));
        if (!v.empty() && v.size() <= maxLength && !SameTextIgnoringCase(v, skip))
            m_items.push_back(std::move(v));
    }
}

void HistoryList::Save(Profile& profile, const std::string& section, const std::string& prefix,
                       const std::string& text)
{
    if (text.empty())
        return;
    // Two passes, as the list may hold a duplicate typed in before.
    for (int pass = 0; pass < 2; ++pass) {
        auto it = std::find_if(m_items.begin(), m_items.end(),
                               [&](const std::string& s) { return SameTextIgnoringCase(s, text); });
        if (it != m_items.end())
            m_items.erase(it);
    }
    m_items.insert(m_items.begin(), text);
    for (int i = 0; i < kHistorySize && i < int(m_items.size()); ++i)
        if (!m_items[i].empty())
            profile.WriteString(section, prefix + std::to_string(i), m_items[i]);
}

bool HistoryList::Contains(const std::string& text) const
{
    return std::any_of(m_items.begin(), m_items.end(),
                       [&](const std::string& s) { return SameTextIgnoringCase(s, text); });
}

void HistoryList::AddUnique(const std::string& text)
{
    if (!text.empty() && !Contains(text))
        m_items.push_back(text);
}

} // namespace corvane
