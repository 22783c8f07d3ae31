#pragma once
// The records of a zone transfer in the style of a zone file.
#include <string>
#include <string_view>
#include "platform/ByteReader.h"
#include "DnsSink.h"

namespace corvane {

class ZonePrinter final {
public:
    enum class Step {
        Printed,   // the record was taken (and counted), readable or not
        Closed,    // the SOA that closes the transfer: not counted
        Failed,    // the record does not fit or its owner cannot be read
    };

    // zone: the name as asked (no trailing dot); server: the server address
    // shown in the heading.
    ZonePrinter(DnsSink& out, std::string_view zone, std::string_view server);

    // Prints the record at the reader and moves past it (not on Failed). A
    // record whose data do not read as its type says is passed over by its
    // data length with a "; unreadable" line.
    Step PrintRecord(ByteReader& r);
    unsigned Count() const { return m_count; }

private:
    struct Record;
    struct Soa;
    // False when the data cannot be read (nothing printed then).
    bool PrintData(const Record& rec);
    void PrintSoa(const Record& rec, const Soa& soa, bool first);
    std::string OwnerColumn(const std::string& owner);

    DnsSink& m_out;
    std::string m_zone;
    std::string m_server;
    std::string m_origin;     // owner of the opening SOA
    std::string m_previous;   // owner column of the last record
    std::string m_line;       // reused for each record line
    bool m_first = true;
    bool m_originPending = true;
    unsigned m_count = 0;
};

} // namespace corvane
