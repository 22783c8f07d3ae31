#pragma once
// The settings store over QSettings: the user's file for "sections", the
// system-scope file for the machine-wide "Settings" group.
#include <QSettings>
#include <memory>
#include "platform/Profile.h"

namespace corvane {

class QtProfile final : public Profile {
public:
    // The per-user store (organisation "Halvorn", application "Corvane").
    QtProfile();
    // A store over an explicit INI file (tests).
    explicit QtProfile(const QString& iniPath);

    int GetInt(std::string_view section, std::string_view entry, int def) const override;
    std::string GetString(std::string_view section, std::string_view entry, std::string_view def = {}) const override;
    void WriteInt(std::string_view section, std::string_view entry, int value) override;
    void WriteString(std::string_view section, std::string_view entry, std::string_view value) override;
    bool Contains(std::string_view section, std::string_view entry) const override;
    ProfileEntries Entries(std::string_view section) const override;

private:
    std::unique_ptr<QSettings> m_settings;
};

// Machine-wide values written at installation.
struct MachineSettings {
    bool keyPresent = false;    // the "Settings" group exists in the system file
    unsigned applets = 0;       // "Applets": pages left out
    bool hasRawSock = false;
    int rawSock = 0;            // "RawSock"
};
MachineSettings ReadMachineSettings();

} // namespace corvane

namespace corvane {
struct AppContext;
// Fills the context's "Applets" mask and ICMP back-end from the machine-wide
// values (the back-end from the user's "Settings" when the machine names none).
void ApplyMachineSettings(AppContext& context);
} // namespace corvane
