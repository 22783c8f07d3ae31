#include "LdapFields.h"

#include <array>
#include <cctype>
#include <utility>

namespace corvane {
namespace {

constexpr const char* kFields[] = {"Full Name", "Last Name",    "First Name", "Organization", "Division",
                                   "City",      "State",        "Country",    "Mail"};
constexpr const char* kOperators[] = {"contains",    "is",    "is like",        "begins with",
                                      "ends with",   "isn't", "doesn't contain"};
// University and project directories that answer anonymous searches.
constexpr const char* kServers[] = {"ldap.andrew.cmu.edu", "ldap.mit.edu", "ldap.virginia.edu",
                                    "directory.utexas.edu", "db.debian.org"};

constexpr std::array<std::pair<std::string_view, const char*>, 7> kAttributeOfField = {{
    {"city", "l"},
    {"e-mail", "mail"},
    {"first name", "givenName"},
    {"last name", "sn"},
    {"full name", "cn"},
    {"organization", "o"},
    {"division", "ou"},
}};

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::span<const char* const> LdapFieldItems() { return kFields; }
std::span<const char* const> LdapOperatorItems() { return kOperators; }
std::span<const char* const> BuiltInLdapServers() { return kServers; }

std::string AttributeForField(std::string_view field)
{
    const std::string lower = Lower(field);
    for (const auto& [name, attribute] : kAttributeOfField)
        if (lower == name)
            return attribute;
    return std::string(field);
}

} // namespace corvane
