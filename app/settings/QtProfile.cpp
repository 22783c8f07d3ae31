#include "QtProfile.h"

namespace corvane {
namespace {

QString Key(std::string_view section, std::string_view entry)
{
    return QString::fromUtf8(section.data(), qsizetype(section.size())) + '/'
         + QString::fromUtf8(entry.data(), qsizetype(entry.size()));
}

// A junk value (text where a number belongs) reads as the default.
int ToIntOr(const QVariant& v, int def)
{
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok, 0);
    return ok ? n : def;
}

} // namespace

QtProfile::QtProfile()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "Halvorn", "Corvane"))
{
    m_settings->setFallbacksEnabled(false);
}

QtProfile::QtProfile(const QString& iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

int QtProfile::GetInt(std::string_view section, std::string_view entry, int def) const
{
    const QVariant v = m_settings->value(Key(section, entry));
    return v.isValid() ? ToIntOr(v, def) : def;
}

std::string QtProfile::GetString(std::string_view section, std::string_view entry, std::string_view def) const
{
    const QVariant v = m_settings->value(Key(section, entry));
    if (!v.isValid())
        return std::string(def);
    return v.toString().toStdString();
}

void QtProfile::WriteInt(std::string_view section, std::string_view entry, int value)
{
    m_settings->setValue(Key(section, entry), value);
}

void QtProfile::WriteString(std::string_view section, std::string_view entry, std::string_view value)
{
    m_settings->setValue(Key(section, entry), QString::fromUtf8(value.data(), qsizetype(value.size())));
}

bool QtProfile::Contains(std::string_view section, std::string_view entry) const
{
    return m_settings->contains(Key(section, entry));
}

ProfileEntries QtProfile::Entries(std::string_view section) const
{
    ProfileEntries entries;
    m_settings->beginGroup(QString::fromUtf8(section.data(), qsizetype(section.size())));
    for (const QString& key : m_settings->allKeys())
        entries.emplace(key.toStdString(), m_settings->value(key).toString().toStdString());
    m_settings->endGroup();
    return entries;
}

MachineSettings ReadMachineSettings()
{
    QSettings system(QSettings::NativeFormat, QSettings::SystemScope, "Halvorn", "Corvane");
    // SystemScope alone: without this the per-user file would be read as a fallback.
    system.setFallbacksEnabled(false);
    MachineSettings m;
    m.keyPresent = system.childGroups().contains("Settings");
    if (!m.keyPresent)
        return m;
    m.applets = unsigned(ToIntOr(system.value("Settings/Applets"), 0));
    m.hasRawSock = system.contains("Settings/RawSock");
    if (m.hasRawSock) {
        bool ok = false;
        m.rawSock = system.value("Settings/RawSock").toString().toInt(&ok, 0);
        m.hasRawSock = ok && m.rawSock >= 0 && m.rawSock <= 2;   // anything else: the default back-end
        if (!m.hasRawSock)
            m.rawSock = 0;
    }
    return m;
}

} // namespace corvane

#include "model/AppContext.h"

namespace corvane {

void ApplyMachineSettings(AppContext& context)
{
    const MachineSettings machine = ReadMachineSettings();
    if (!machine.keyPresent)
        return;
    context.appletMask = machine.applets;
    context.rawSock = machine.hasRawSock ? machine.rawSock : context.profile.GetIntInRange("Settings", "RawSock", 0, 0, 2);
}

} // namespace corvane
