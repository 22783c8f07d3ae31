// Fuzz target: a whois report read into the Info form's domain record.
// Besides not crashing, every one-line field stays one line of at most 254
// characters, as the form shows it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include "DomainRecord.h"

namespace {

void CheckLine(const std::string& s)
{
    if (s.size() > 254 || s.find('\n') != std::string::npos || s.find('\r') != std::string::npos)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const corvane::DomainRecord r =
        corvane::ParseDomainRecord(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const std::string* s : {&r.domainName, &r.recordUpdated, &r.recordCreated, &r.databaseUpdated})
        CheckLine(*s);
    for (const auto& [first, second] : r.servers) {
        CheckLine(first);
        CheckLine(second);
    }
    return 0;
}
