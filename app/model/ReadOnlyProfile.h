#pragma once
// A settings store that reads another and keeps what is written to itself, so
// a command-line run leaves the user's settings and histories as they were.
#include "platform/Profile.h"

namespace corvane {

class ReadOnlyProfile final : public Profile {
public:
    explicit ReadOnlyProfile(const Profile& base) : m_base(base) {}

    int GetInt(std::string_view section, std::string_view entry, int def) const override
    {
        return m_written.Contains(section, entry) ? m_written.GetInt(section, entry, def)
                                                  : m_base.GetInt(section, entry, def);
    }
    std::string GetString(std::string_view section, std::string_view entry, std::string_view def = {}) const override
    {
        return m_written.Contains(section, entry) ? m_written.GetString(section, entry, def)
                                                  : m_base.GetString(section, entry, def);
    }
    void WriteInt(std::string_view section, std::string_view entry, int value) override
    {
        m_written.WriteInt(section, entry, value);
    }
    void WriteString(std::string_view section, std::string_view entry, std::string_view value) override
    {
        m_written.WriteString(section, entry, value);
    }
    bool Contains(std::string_view section, std::string_view entry) const override
    {
        return m_written.Contains(section, entry) || m_base.Contains(section, entry);
    }

    ProfileEntries Entries(std::string_view section) const override
    {
        auto entries = m_base.Entries(section);
        for (auto& [entry, text] : m_written.Entries(section))
            entries[entry] = text;
        return entries;
    }

private:
    const Profile& m_base;
    MemoryProfile m_written;
};

} // namespace corvane
