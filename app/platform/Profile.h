#pragma once
// The per-user settings store ("sections" and "entries"). Engines and tests use
// this interface; the GUI backs it with QSettings, tests with MemoryProfile.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace corvane {

// A section's entries with their texts, found by any string type.
using ProfileEntries = std::map<std::string, std::string, std::less<>>;

class Profile {
public:
    virtual ~Profile() = default;
    virtual int GetInt(std::string_view section, std::string_view entry, int def) const = 0;
    virtual std::string GetString(std::string_view section, std::string_view entry,
                                  std::string_view def = {}) const = 0;
    virtual void WriteInt(std::string_view section, std::string_view entry, int value) = 0;
    virtual void WriteString(std::string_view section, std::string_view entry, std::string_view value) = 0;
    virtual bool Contains(std::string_view section, std::string_view entry) const = 0;
    // Every entry of one section with its text, for a worker that must not
    // come back to the store (empty when the section has none).
    virtual ProfileEntries Entries(std::string_view section) const = 0;

    // A stored number is never trusted: anything outside [min, max] (a value
    // written by hand, by another version, or damaged) reads as `def`, as a
    // missing or non-numeric entry does. Read every number through this
    // before doing arithmetic with it.
    int GetIntInRange(std::string_view section, std::string_view entry, int def, int min, int max) const;
};

class MemoryProfile final : public Profile {
public:
    int GetInt(std::string_view section, std::string_view entry, int def) const override;
    std::string GetString(std::string_view section, std::string_view entry, std::string_view def = {}) const override;
    void WriteInt(std::string_view section, std::string_view entry, int value) override;
    void WriteString(std::string_view section, std::string_view entry, std::string_view value) override;
    bool Contains(std::string_view section, std::string_view entry) const override;
    ProfileEntries Entries(std::string_view section) const override;

private:
    std::map<std::string, std::string> m_values;   // "section/entry" → text
};

} // namespace corvane
