#include "ZoneListing.h"

#include <string>
#include <vector>
#include "DnsCodec.h"
#include "DnsTables.h"
#include "ZonePrinter.h"
#include "platform/Messages.h"

namespace corvane {

namespace {

struct Listing {
    SOCKET sock;
    std::string zone;
    std::string server;
    DnsSink& out;
    int waitMs;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(kMaxDnsTcpMessage + 1);

    // One received message; empty at a failed or empty receive.
    std::span<const uint8_t> Receive()
    {
        out.Flush();
        int n = RecvDnsTcp(sock, buffer, waitMs);
        return n > 0 ? std::span<const uint8_t>(buffer.data(), size_t(n)) : std::span<const uint8_t>{};
    }

    bool Send(uint16_t qtype, const char* buildFailure, const char* sendFailure)
    {
        // Zone transfers are not recursive: no recursion wanted.
        auto query = BuildDnsMessage(zone, qtype, NewQueryId(), 0);
        if (query.empty()) {
            out.Line(buildFailure);
            return false;
        }
        if (!SendDnsTcp(sock, query, true)) {
            out.Line(sendFailure);
            return false;
        }
        return true;
    }

    // The SOA exchange that tells whether the server will serve the zone.
    bool CheckSoa()
    {
        if (!Send(kTypeSOA, "ERROR: internal error, res_mkquery failed",
                  "ERROR: failed to send TCP 1st SOA request"))
            return false;
        auto reply = Receive();
        ByteReader r(reply);
        DnsHeader h;
        if (!ReadDnsHeader(r, h)) {
            out.Line("ERROR: no return on 1st SOA packet");
            return false;
        }
        if (h.Rcode() != 0) {
            const char* form = (h.flags & kFlagAuthoritative) ? "ERROR: Got an authoritative %s response from %s for %s"
                                                               : "ERROR: Got a %s response from %s for %s";
            out.Line(FormatPrintf(form, RcodeName(h.Rcode()), server.c_str(), zone.c_str()));
            return false;
        }
        return true;
    }

    // Prints every message of the transfer; the closing SOA or the end of
    // the messages ends it.
    unsigned Transfer()
    {
        ZonePrinter printer(out, zone, server);
        for (;;) {
            auto msg = Receive();
            ByteReader r(msg);
            DnsHeader h;
            if (!ReadDnsHeader(r, h) || h.Rcode() != 0)
                break;
            r = ByteReader(msg);
            if (!SkipToSection(r, 1))
                continue;
            for (unsigned i = 0; i < h.answers; ++i) {
                auto step = printer.PrintRecord(r);
                if (step == ZonePrinter::Step::Closed)
                    return printer.Count();
                if (step == ZonePrinter::Step::Failed)
                    break;
            }
        }
        return printer.Count();
    }
};

} // namespace

unsigned ListZone(const sockaddr_in& server, std::string_view zone, DnsSink& out, bool verbose, int waitMs)
{
    ScopedSocket conn(SOCK_STREAM);
    if (conn.Get() == INVALID_SOCKET) {
        out.Line("ERROR: Failed to create TCP socket");
        return 0;
    }
    std::string address = DottedAddress(server.sin_addr);
    if (!ConnectWithTimeout(conn.Get(), server, waitMs)) {
        out.Line(FormatPrintf("ERROR: Failed to connect to %s", address.c_str()));
        return 0;
    }
    if (verbose)
        out.Line(FormatPrintf("Connected to %s", address.c_str()));
    Listing listing{conn.Get(), std::string(zone), address, out, waitMs};
    if (!listing.CheckSoa() ||
        !listing.Send(kTypeAXFR, "ERROR: Internal error, res_mkquery failed", "ERROR: Failed to send TCP AXFR packet"))
        return 0;
    unsigned count = listing.Transfer();
    out.Line(FormatPrintf(";** Received %u records for %s from %s", count, listing.zone.c_str(), address.c_str()));
    return count;
}

} // namespace corvane
