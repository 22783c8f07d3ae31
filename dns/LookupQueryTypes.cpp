#include "LookupQueryTypes.h"

#include "DnsTables.h"

namespace corvane {

namespace {

constexpr LookupQueryType kServerTypes[] = {
    {"A (address from name)", kLookupA},
    {"ALL (all applicable information)", kLookupALL},
    {"CNAME (change name)", kLookupCNAME},
    {"HINFO (host information)", kLookupHINFO},
    {"MX (mail exchanger)", kLookupMX},
    {"NS (name servers)", kLookupNS},
    {"PTR (name from address)", kLookupPTR},
    {"SOA (start of authority)", kLookupSOA},
    {"ZONE (zone listing)", kLookupZone},
    {"AAAA (IPv6 address from name)", kLookupAAAA},
    {"TXT (text strings)", kLookupTXT},
    {"SRV (service locations)", kLookupSRV},
};

constexpr LookupQueryType kStackTypes[] = {
    {"A (address from name)", kLookupA},
    {"PTR (name from address)", kLookupPTR},
};

} // namespace

std::span<const LookupQueryType> ServerQueryTypes() { return kServerTypes; }

std::span<const LookupQueryType> StackQueryTypes() { return kStackTypes; }

} // namespace corvane
