#include "ZoneListing.h"

#include <string>
#include <vector>
#include "DnsCodec.h"
#include "DnsTables.h"
#include "DnsTcp.h"
#include "ZonePrinter.h"
#include "platform/Messages.h"

namespace corvane {

namespace {

constexpr const char* kCancelled = "*** cancelled ***";

struct Listing {
    SOCKET sock;
    std::string zone;
    std::string server;
    CountingSink out;
    RunStatePtr runState;
    ZoneLimits limits;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(kMaxDnsTcpMessage + 1);

    // One message, whole or as much of it as came.
    TcpMessage Receive()
    {
        out.Flush();
        return RecvDnsTcp(sock, buffer, limits.messageTimeMs, runState);
    }

    std::span<const uint8_t> Bytes(const TcpMessage& msg) const { return {buffer.data(), msg.length}; }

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
        const TcpMessage reply = Receive();
        if (reply.end == TcpEnd::Stopped) {
            out.Line(kCancelled);
            return false;
        }
        ByteReader r(Bytes(reply));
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

    // Why a transfer ended that did not end with its closing SOA.
    std::string Ended(TcpEnd end) const
    {
        switch (end) {
        case TcpEnd::Stopped:
            return kCancelled;
        case TcpEnd::Closed:
            return FormatPrintf(";** Stopped: %s closed the connection before the closing SOA", server.c_str());
        case TcpEnd::TimedOut:
            return FormatPrintf(";** Stopped: no complete message from %s within %g seconds", server.c_str(),
                                limits.messageTimeMs / 1000.0);
        case TcpEnd::TooLong:
            return FormatPrintf(";** Stopped: a message from %s longer than %zu bytes", server.c_str(),
                                buffer.size() - 1);
        case TcpEnd::Failed:
            return ";** Stopped: " + ErrorText(LastSocketError());
        case TcpEnd::Complete:
            break;
        }
        return FormatPrintf(";** Stopped: a message from %s too short for a DNS header", server.c_str());
    }

    // Prints the answers of one message; true at the closing SOA. A record
    // that cannot be found in the message ends the message, not the transfer.
    static bool PrintAnswers(ZonePrinter& printer, std::span<const uint8_t> msg, unsigned answers)
    {
        ByteReader r(msg);
        if (!SkipToSection(r, 1))
            return false;
        for (unsigned i = 0; i < answers; ++i) {
            const auto step = printer.PrintRecord(r);
            if (step == ZonePrinter::Step::Closed)
                return true;
            if (step == ZonePrinter::Step::Failed)
                break;
        }
        return false;
    }

    // Lists messages until the closing SOA (empty result) or whatever else
    // ends the transfer (the line that says why).
    std::string ListMessages(ZonePrinter& printer)
    {
        for (;;) {
            const TcpMessage got = Receive();
            if (got.end == TcpEnd::Stopped)
                return kCancelled;
            ByteReader r(Bytes(got));
            DnsHeader h;
            if (ReadDnsHeader(r, h)) {
                if (h.Rcode() != 0)
                    return FormatPrintf(";** Stopped: %s answered %s", server.c_str(), RcodeName(h.Rcode()));
                if (PrintAnswers(printer, Bytes(got), h.answers))
                    return {};
                if (out.Chars() > limits.maxChars)
                    return FormatPrintf(";** Stopped: more than %zu characters listed", limits.maxChars);
            }
            if (got.end != TcpEnd::Complete || got.length < kDnsHeaderSize)
                return Ended(got.end);
        }
    }

    unsigned Transfer(bool* complete)
    {
        ZonePrinter printer(out, zone, server);
        const std::string why = ListMessages(printer);
        *complete = why.empty();
        if (!why.empty())
            out.Line(why);
        return printer.Count();
    }
};

// Opens the connection; false after the line that says why not.
bool Connect(SOCKET sock, const sockaddr_in& server, const std::string& address, DnsSink& out,
             const RunStatePtr& runState, int timeMs)
{
    switch (ConnectDnsTcp(sock, server, timeMs, runState)) {
    case TcpEnd::Complete:
        return true;
    case TcpEnd::Stopped:
        out.Line(kCancelled);
        return false;
    default:
        out.Line(FormatPrintf("ERROR: Failed to connect to %s", address.c_str()));
        return false;
    }
}

} // namespace

unsigned ListZone(const sockaddr_in& server, std::string_view zone, DnsSink& out, bool verbose,
                  const RunStatePtr& runState, const ZoneLimits& limits, bool* complete)
{
    bool whole = false;
    if (complete)
        *complete = false;
    ScopedSocket conn(SOCK_STREAM);
    if (conn.Get() == INVALID_SOCKET) {
        out.Line("ERROR: Failed to create TCP socket");
        return 0;
    }
    const std::string address = DottedAddress(server.sin_addr);
    if (!Connect(conn.Get(), server, address, out, runState, limits.messageTimeMs))
        return 0;
    if (verbose)
        out.Line(FormatPrintf("Connected to %s", address.c_str()));
    Listing listing{conn.Get(), std::string(zone), address, CountingSink(out), runState, limits};
    if (!listing.CheckSoa() ||
        !listing.Send(kTypeAXFR, "ERROR: Internal error, res_mkquery failed", "ERROR: Failed to send TCP AXFR packet"))
        return 0;
    const unsigned count = listing.Transfer(&whole);
    out.Line(FormatPrintf(";** Received %u records for %s from %s", count, listing.zone.c_str(), address.c_str()));
    if (complete)
        *complete = whole;
    return count;
}

} // namespace corvane
