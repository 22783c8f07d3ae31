#pragma once
// A remembered list of entries (hosts, servers) in a settings section under
// prefix0..prefix149, newest first.
#include <cstddef>
#include <string>
#include <vector>
#include "platform/Profile.h"

namespace corvane {

constexpr int kHistorySize = 150;
// The longest text a host box takes; fields that take more say so.
constexpr size_t kHistoryEntryLimit = 255;

class HistoryList final {
public:
    const std::vector<std::string>& Items() const { return m_items; }
    void SetItems(std::vector<std::string> items) { m_items = std::move(items); }

    // Appends the stored entries, leaving out empty ones, `skip` (any case)
    // and any longer than the field takes: a settings file is outside input,
    // and a list entry of megabytes would stall the window that shows it.
    void Load(const Profile& profile, const std::string& section, const std::string& prefix,
              const std::string& skip, size_t maxLength = kHistoryEntryLimit);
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
