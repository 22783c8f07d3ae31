#pragma once
// Name to IPv4 address for echo jobs, telling apart the failures that the
// user is shown differently.
#include <netinet/in.h>
#include <string>
#include <string_view>

namespace corvane {

enum class LookupOutcome { Ok, NotUsable, NoAddress, Failed };

// A dotted-decimal text is taken as it is; a name is looked up and its first
// IPv4 address used. NotUsable: that address is 0.0.0.0 or 255.255.255.255.
LookupOutcome LookupIPv4(std::string_view host, in_addr& out);

// The text up to its first carriage return (messages end in "\r\n").
std::string CutAtReturn(std::string text);

} // namespace corvane

namespace corvane {
// The official name of an address (reverse lookup), escaped for showing;
// empty when none.
std::string ReverseName(in_addr address);
} // namespace corvane
