#pragma once
// Host names to IPv4 addresses through the platform resolver, and the host report.
#include <netinet/in.h>
#include <string>
#include <string_view>
#include <vector>
#include "PageMessages.h"

namespace corvane {

// Family AF_INET, port untouched. A dotted-decimal text is used as it is (no
// lookup); otherwise the first IPv4 address of the name. False on any failure.
bool ResolveHost(sockaddr_in& addr, std::string_view text);

// True when `text` is a dotted-decimal IPv4 address.
bool IsDottedAddress(std::string_view text);

// One host as the resolver knows it.
struct HostEntry {
    std::string name;
    std::vector<in_addr> addresses;
    std::vector<std::string> aliases;
};
// The host entry of `text`: by reverse lookup for a dotted address
// (`reverse` true), else by name. False (last socket error set) when none.
bool LookUpHostEntry(std::string_view text, HostEntry& entry, bool* reverse);

// The host report of `text` (forward or reverse lookup), or the failure text.
std::string HostEntryReport(std::string_view text, bool* found);
// "looking up ..." in `status` (0 = none).
void ShowLookingUp(std::string_view text, WindowHandle status);
// The official name of `addr` by reverse lookup. False (last socket error
// set) when no host entry comes back.
bool ReverseLookupName(in_addr addr, std::string& name);

// Writes the host report of `text` (forward or reverse lookup) to `output`;
// `status` receives "looking up ..." (0 = no status line).
bool ReportHostEntry(std::string_view text, WindowHandle output, WindowHandle status = 0);

// The report of one host entry: official name, addresses, aliases (names
// escaped as received text), at most 1023 characters of whole lines.
std::string HostReport(std::string_view name, const std::vector<in_addr>& addresses,
                       const std::vector<std::string>& aliases);

} // namespace corvane
