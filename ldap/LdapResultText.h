#pragma once
// The text shown for an LDAP result code.
#include <string>

namespace corvane {

// "Invalid Credentials(0x31)." for 49; "Unknown Error(0x%02x)." with the
// code for any code without a text of its own.
std::string LdapResultText(int code);

} // namespace corvane
