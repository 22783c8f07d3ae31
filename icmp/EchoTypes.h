#pragma once
// The records every echo job shares: the job itself, the per-request options
// and the reply.
#include <netinet/in.h>
#include <cstdint>
#include <string>
#include "EchoStatus.h"
#include "platform/PageMessages.h"
#include "platform/SocketLayer.h"
#include "platform/Worker.h"

namespace corvane {

// Per-request IP settings of a service echo. ttl 0 = the system default.
struct EchoOptions {
    uint8_t ttl = 0;
    uint8_t tos = 0;
    uint8_t flags = 0;
    uint8_t optionsSize = 0;
    const uint8_t* optionsData = nullptr;
};

// IP settings of the reply as received.
struct ReplyOptions {
    uint8_t ttl = 0;
    uint8_t tos = 0;
    uint8_t flags = 0;
    uint8_t optionsSize = 0;
};

// One answer of the ICMP service. For an ICMP error the address is the
// router that sent it and the status says what it was.
struct EchoReply {
    in_addr address{};
    int32_t status = 0;
    uint32_t roundTrip = 0;         // ms
    uint16_t dataSize = 0;
    const uint8_t* data = nullptr;  // into the caller's reply buffer
    ReplyOptions options;
    uint32_t roundTripMicros = 0;   // the same round trip, finer
};

// One job of echo work, filled by a page and owned by its worker.
struct EchoJob {
    WindowHandle lineWindow = 0;        // engine text lines (TraceRoute: the output pane)
    WindowHandle outputWindow = 0;      // per-probe lines (Ping)
    WindowHandle statusWindow = 0;      // one-line status
    WindowHandle diagnosticWindow = 0;  // diagnostic dumps; 0 = none
    sockaddr_in target{};
    int timeout = 0;                    // ms per echo
    uint32_t* roundTripResult = nullptr;
    int32_t* statusResult = nullptr;
    int dataSize = 0;                   // ping data size
    int backEnd = 0;                    // 0 service, 1 raw + own IP header, 2 raw ICMP + IP_TTL
    std::string hostText;               // as typed (TraceRoute: host,gateway,...), ≤ 255 characters
    int count = 0;                      // Ping: echoes; TraceRoute: highest hop
    int probeSize = 0;                  // TraceRoute data size
    int probing = 0;
    int delay = 0;                      // seconds between echoes
    int resolveNames = 0;
    int diagnostics = 0;
    WindowHandle pageWindow = 0;
    int reportFirstReply = 0;
    RunStatePtr runState;               // non-zero = stop; the worker sets 1 at its end
    std::string text;                   // the worker's line buffer
    uint32_t timeValue = 0;
    SOCKET socket = INVALID_SOCKET;     // text lines go here instead of a window when valid
};

constexpr size_t kHostTextMax = 255;

} // namespace corvane
