#pragma once
// What the LDAP page offers and how it reads it: the fields and operators,
// the attribute type each field stands for, the built-in servers.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

constexpr const char* kLdapSection = "LDAP";
constexpr const char* kLdapServerPrefix = "Server";
constexpr const char* kLdapValuePrefix = "Name";
constexpr const char* kLastFieldKey = "LastOperField";
constexpr const char* kLastOperatorKey = "LastOperType";

// The field box's items, in order.
std::span<const char* const> LdapFieldItems();
// The operator box's items, in order.
std::span<const char* const> LdapOperatorItems();

// The attribute type a field stands for (any case: "full name" → "cn");
// any other text, such as "Country" or a type the user typed, as it is.
std::string AttributeForField(std::string_view field);

// Public directory servers offered in the server box; the first is its
// initial text.
std::span<const char* const> BuiltInLdapServers();

} // namespace corvane
