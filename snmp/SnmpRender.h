#pragma once
// Received SNMP datagrams as display text, by a flat scan over their
// tag-length-value elements (constructed elements are entered, not skipped).
// The long form marks every element (" S(46) Int:0 public GRS(33) …"); the
// short form leaves the variable's name, "=" and its value. Never fails: a
// truncated datagram ends the text where the input runs out, unknown tags
// are shown in hex.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include "platform/Profile.h"

namespace corvane {


// Names the with-names renderer puts in place of numbers.
class SnmpNames {
public:
    virtual ~SnmpNames() = default;
    // A name for an identifier as rendered so far (numbers, or an earlier
    // name followed by "." and numbers); empty when there is none.
    virtual std::string ObjectName(std::string_view rendered) const = 0;
    // The name of a generic trap number ("unk" when there is none).
    virtual std::string TrapName(unsigned generic) const = 0;
};

// A copy of the settings sections "SNMP\Obj" and "SNMP\Trap", taken on the
// window thread where the store lives, so a worker looks names up without
// asking it for each reply. Read only once made.
class SnmpNameTable final : public SnmpNames {
public:
    SnmpNameTable() = default;
    SnmpNameTable(ProfileEntries objects, ProfileEntries traps)
        : m_objects(std::move(objects)), m_traps(std::move(traps)) {}
    static SnmpNameTable Read(const Profile& profile);

    std::string ObjectName(std::string_view rendered) const override;
    std::string TrapName(unsigned generic) const override;

private:
    ProfileEntries m_objects;
    ProfileEntries m_traps;
};

// Plain: no look-ups (the service check's variant).
std::string RenderSnmp(std::span<const uint8_t> datagram, bool longForm);

// With names. `identifier`, when given, receives the datagram's first object
// identifier as plain numbers (empty when it has none); `trapType` the
// generic trap number (9999 when the datagram holds no trap).
std::string RenderSnmp(std::span<const uint8_t> datagram, bool longForm, const SnmpNames& names,
                       std::string* identifier = nullptr, unsigned* trapType = nullptr);

} // namespace corvane
