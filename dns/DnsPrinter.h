#pragma once
// A DNS reply in human-readable form, as the Lookup page shows it.
#include <cstdint>
#include <span>
#include <string>
#include "platform/ByteReader.h"
#include "DnsSink.h"

namespace corvane {

// One line of up to 16 bytes: each as "%02X " (padded to 48 characters for a
// shorter line), then the bytes as characters, "." for those below 0x20 or
// above 0x7B.
std::string DumpHexLine(std::span<const uint8_t> bytes);

// Prints a reply; `msg` is exactly the bytes received. Verbose adds the
// header, the question and the authority and additional sections. Printing
// ends quietly at the first question or record that cannot be found in the
// message (a name that cannot be read, a record that does not fit).
void PrintDnsReply(DnsSink& out, std::span<const uint8_t> msg, bool verbose);

// Prints the record at the reader and moves past it; false when the record
// does not fit or its owner cannot be expanded. Data that do not read as
// their type says print as "unreadable" with their bytes, and the record
// still counts as printed.
bool PrintDnsRecord(DnsSink& out, ByteReader& r, bool verbose);

} // namespace corvane
