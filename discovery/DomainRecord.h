#pragma once
// The domain record the Info page reads out of its text report: the lines a
// whois server gives for a domain (name, dates, name servers, contacts).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane {

struct DomainRecord {
    std::string domainName;
    std::string recordUpdated;
    std::string recordCreated;
    std::string databaseUpdated;
    // Each name server as (after the last tab, before the first tab).
    std::vector<std::pair<std::string, std::string>> servers;
    std::string contact;   // each contact's line and the two after it, CR LF ended, a blank line after each
};

// Reads the record out of the report's lines (CR LF or LF ended); a line
// is looked at trimmed and cut to 254 characters. What is missing stays empty.
DomainRecord ParseDomainRecord(std::string_view report);

} // namespace corvane
