#include "Profile.h"

#include <charconv>

namespace corvane {
namespace {

std::string Key(std::string_view section, std::string_view entry)
{
    std::string key(section);
    key += '/';
    key += entry;
    return key;
}

} // namespace

int Profile::GetIntInRange(std::string_view section, std::string_view entry, int def, int min, int max) const
{
    const int value = GetInt(section, entry, def);
    return value >= min && value <= max ? value : def;
}

int MemoryProfile::GetInt(std::string_view section, std::string_view entry, int def) const
{
    auto it = m_values.find(Key(section, entry));
    if (it == m_values.end())
        return def;
    // A text entry that is not a number reads as missing, as a registry
    // string value does for an integer read.
    int value = 0;
    const std::string& text = it->second;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : def;
}

std::string MemoryProfile::GetString(std::string_view section, std::string_view entry, std::string_view def) const
{
    auto it = m_values.find(Key(section, entry));
    return it == m_values.end() ? std::string(def) : it->second;
}

void MemoryProfile::WriteInt(std::string_view section, std::string_view entry, int value)
{
    m_values[Key(section, entry)] = std::to_string(value);
}

void MemoryProfile::WriteString(std::string_view section, std::string_view entry, std::string_view value)
{
    m_values[Key(section, entry)] = std::string(value);
}

bool MemoryProfile::Contains(std::string_view section, std::string_view entry) const
{
    return m_values.count(Key(section, entry)) != 0;
}

ProfileEntries MemoryProfile::Entries(std::string_view section) const
{
    const std::string prefix = Key(section, {});
    ProfileEntries entries;
    for (auto it = m_values.lower_bound(prefix); it != m_values.end() && it->first.starts_with(prefix); ++it)
        entries.emplace(it->first.substr(prefix.size()), it->second);
    return entries;
}

} // namespace corvane
