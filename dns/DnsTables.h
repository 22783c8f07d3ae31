#pragma once
// Names shown for DNS codes, and the lookup type codes the Lookup page passes.
#include <cstdint>
#include <string>

namespace corvane {

// Lookup type codes (the type drop-down's values, LookupQueryTypes.h). All
// but ZONE are sent as the query type; ALL goes out as 255.
enum LookupType : int {
    kLookupA = 1,
    kLookupNS = 2,
    kLookupCNAME = 5,
    kLookupSOA = 6,
    kLookupALL = 10,
    kLookupPTR = 12,
    kLookupHINFO = 13,
    kLookupMX = 15,
    kLookupTXT = 16,
    kLookupAAAA = 28,
    kLookupSRV = 33,
    kLookupZone = 40,   // zone listing over TCP
};

// Record types the codec itself acts on.
enum DnsType : uint16_t {
    kTypeA = 1,
    kTypeNS = 2,
    kTypeMD = 3,
    kTypeMF = 4,
    kTypeCNAME = 5,
    kTypeSOA = 6,
    kTypeMB = 7,
    kTypeMG = 8,
    kTypeMR = 9,
    kTypeNULL = 10,
    kTypeWKS = 11,
    kTypePTR = 12,
    kTypeHINFO = 13,
    kTypeMINFO = 14,
    kTypeMX = 15,
    kTypeTXT = 16,
    kTypeRP = 17,
    kTypeAFSDB = 18,
    kTypeX25 = 19,
    kTypeISDN = 20,
    kTypeRT = 21,
    kTypeKEY = 25,
    kTypePX = 26,
    kTypeAAAA = 28,
    kTypeSRV = 33,
    kTypeNAPTR = 35,
    kTypeKX = 36,
    kTypeDNAME = 39,
    kTypeDS = 43,
    kTypeSSHFP = 44,
    kTypeRRSIG = 46,
    kTypeNSEC = 47,
    kTypeDNSKEY = 48,
    kTypeNSEC3 = 50,
    kTypeNSEC3PARAM = 51,
    kTypeTLSA = 52,
    kTypeSMIMEA = 53,
    kTypeCDS = 59,
    kTypeCDNSKEY = 60,
    kTypeOPENPGPKEY = 61,
    kTypeCSYNC = 62,
    kTypeZONEMD = 63,
    kTypeSPF = 99,
    kTypeAXFR = 252,
    kTypeANY = 255,
    kTypeURI = 256,
    kTypeCAA = 257,
    kTypeDLV = 32769,
};
constexpr uint16_t kClassIN = 1;

// The query type sent for a lookup type code (ALL → 255).
uint16_t QueryTypeOf(int lookupType);

// "XX", "A", "NS", ... "TXT" for 0 to 16 (10 reads "ALL"), the registered
// mnemonics above ("AAAA", "SRV", "NAPTR", ...), otherwise "TYPE%u".
std::string TypeName(uint16_t type);
// "XX", "IN", "CS", "CH", "HS" for 0 to 4, "NONE" and "ANY", otherwise "CLASS%u".
std::string ClassName(uint16_t cls);
// "QUERY", "IQUERY", "STATUS", "RESERVED" (index 0 to 3).
const char* OpcodeName(unsigned index);
// "NOERROR", "FORMAT_ERR", "SERVER_ERR", "NAME_ERR", "NOT_IMPL", "REFUSED",
// "RESERVED", "R7" ... "R16" (index 0 to 16).
const char* RcodeName(unsigned rcode);

} // namespace corvane
