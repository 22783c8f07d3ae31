#include "DnsTables.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

namespace corvane {

namespace {

constexpr std::array<const char*, 17> kLowTypeNames = {
    "XX", "A", "NS", "MD", "MF", "CNAME", "SOA", "MB", "MG", "MR", "ALL", "WKS", "PTR", "HINFO", "MINFO", "MX", "TXT"};

struct NamedType {
    uint16_t type;
    const char* name;
};
// Registered mnemonics above 16, sorted by number.
constexpr NamedType kHighTypeNames[] = {
    {17, "RP"},          {18, "AFSDB"},     {19, "X25"},      {20, "ISDN"},      {21, "RT"},
    {22, "NSAP"},        {23, "NSAP-PTR"},  {24, "SIG"},      {25, "KEY"},       {26, "PX"},
    {27, "GPOS"},        {28, "AAAA"},      {29, "LOC"},      {30, "NXT"},       {31, "EID"},
    {32, "NIMLOC"},      {33, "SRV"},       {34, "ATMA"},     {35, "NAPTR"},     {36, "KX"},
    {37, "CERT"},        {38, "A6"},        {39, "DNAME"},    {40, "SINK"},      {41, "OPT"},
    {42, "APL"},         {43, "DS"},        {44, "SSHFP"},    {45, "IPSECKEY"},  {46, "RRSIG"},
    {47, "NSEC"},        {48, "DNSKEY"},    {49, "DHCID"},    {50, "NSEC3"},     {51, "NSEC3PARAM"},
    {52, "TLSA"},        {53, "SMIMEA"},    {55, "HIP"},      {56, "NINFO"},     {57, "RKEY"},
    {58, "TALINK"},      {59, "CDS"},       {60, "CDNSKEY"},  {61, "OPENPGPKEY"}, {62, "CSYNC"},
    {63, "ZONEMD"},      {64, "SVCB"},      {65, "HTTPS"},    {99, "SPF"},       {100, "UINFO"},
    {101, "UID"},        {102, "GID"},      {103, "UNSPEC"},  {104, "NID"},      {105, "L32"},
    {106, "L64"},        {107, "LP"},       {108, "EUI48"},   {109, "EUI64"},    {249, "TKEY"},
    {250, "TSIG"},       {251, "IXFR"},     {252, "AXFR"},    {253, "MAILB"},    {254, "MAILA"},
    {255, "ANY"},        {256, "URI"},      {257, "CAA"},     {258, "AVC"},      {259, "DOA"},
    {260, "AMTRELAY"},   {32768, "TA"},     {32769, "DLV"},
};

constexpr std::array<const char*, 5> kClassNames = {"XX", "IN", "CS", "CH", "HS"};
constexpr std::array<const char*, 4> kOpcodeNames = {"QUERY", "IQUERY", "STATUS", "RESERVED"};
constexpr std::array<const char*, 17> kRcodeNames = {"NOERROR", "FORMAT_ERR", "SERVER_ERR", "NAME_ERR", "NOT_IMPL",
                                                     "REFUSED", "RESERVED",   "R7",         "R8",       "R9",
                                                     "R10",     "R11",        "R12",        "R13",      "R14",
                                                     "R15",     "R16"};

std::string Numbered(const char* prefix, unsigned value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%u", prefix, value);
    return buf;
}

} // namespace

uint16_t QueryTypeOf(int lookupType)
{
    return lookupType == kLookupALL ? uint16_t(kTypeANY) : static_cast<uint16_t>(lookupType);
}

std::string TypeName(uint16_t type)
{
    if (type < kLowTypeNames.size())
        return kLowTypeNames[type];
    auto it = std::lower_bound(std::begin(kHighTypeNames), std::end(kHighTypeNames), type,
                               [](const NamedType& n, uint16_t t) { return n.type < t; });
    if (it != std::end(kHighTypeNames) && it->type == type)
        return it->name;
    return Numbered("TYPE", type);
}

std::string ClassName(uint16_t cls)
{
    if (cls < kClassNames.size())
        return kClassNames[cls];
    if (cls == 254)
        return "NONE";
    if (cls == 255)
        return "ANY";
    return Numbered("CLASS", cls);
}

const char* OpcodeName(unsigned index)
{
    return index < kOpcodeNames.size() ? kOpcodeNames[index] : kOpcodeNames.back();
}

const char* RcodeName(unsigned rcode)
{
    return rcode < kRcodeNames.size() ? kRcodeNames[rcode] : kRcodeNames.back();
}

} // namespace corvane
