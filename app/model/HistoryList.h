#pragma once
// A remembered list of entries (hosts, servers) in a settings section under
// prefix0..prefix149, newest first.
#include <string>
#include <vector>
#include "platform/Profile.h"

namespace corvane {

constexpr int kHistorySize = 150;

class HistoryList final {
public:
    const std::vector<std::string>& Items() const { return m_items; }
    void SetItems(std::vector<std::string> items) { m_items = std::move(items); }

    // Appends the stored entries, leaving out empty ones and `skip` (any case).
    void Load(const Profile& profile, const std::string& section, const std::string& prefix,
              const std::string& skip);
    // Puts `text` on top (dropping up to two case-insensitive duplicates) and
    // writes the first 150 non-empty items. Nothing when `text` is empty.
    void Save(Profile& profile, const std::string& section, const std::string& prefix, const std::string& text);
    // Adds `text` at the end unless the list holds it (any case).
    void AddUnique(const std::string& text);
    bool Contains(const std::string& text) const;

private:
    std::vector<std::string> m_items;
};

bool SameTextIgnoringCase(const std::string& a, const std::string& b);

} // namespace corvane
