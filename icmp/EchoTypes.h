#pragma once
// The records every echo job shares: the job itself, the per-request options
// and the reply, plus the echo status codes.
#include <netinet/in.h>
#include <cstdint>
#include <string>
#include "platform/PageMessages.h"
#include "platform/SocketLayer.h"
#include "platform/Worker.h"

namespace corvane {

// Echo status codes (0 = success).
enum EchoStatus : int {
    kEchoSuccess = 0,
    kEchoRawTooShort = 10,        // raw reply shorter than its IP header + 8
    kEchoRawNotEchoReply = 11,    // raw reply of another ICMP type
    kEchoRawIdMismatch = 12,      // raw echo reply with another identifier
    kEchoNothingTried = 10065,
    kEchoBufferTooSmall = 11001,
    kEchoNetUnreachable = 11002,
    kEchoHostUnreachable = 11003,
    kEchoProtocolUnreachable = 11004,
    kEchoPortUnreachable = 11005,
    kEchoNoResources = 11006,
    kEchoBadOption = 11007,
    kEchoHardwareError = 11008,
    kEchoPacketTooBig = 11009,
    kEchoTimedOut = 11010,
    kEchoBadRequest = 11011,
    kEchoBadRoute = 11012,
    kEchoTtlExpiredTransit = 11013,
    kEchoTtlExpiredReassembly = 11014,
    kEchoParameterProblem = 11015,
    kEchoSourceQuench = 11016,
    kEchoOptionTooBig = 11017,
    kEchoBadDestination = 11018,
    kEchoGeneralFailure = 11050,
    kEchoCannotRun = -1,
};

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
    uint32_t sequence = 0;              // low 16 bits are the ICMP sequence of raw probes
    uint32_t timeValue = 0;
    SOCKET socket = INVALID_SOCKET;     // text lines go here instead of a window when valid
    uint16_t identifier = 0;            // ICMP identifier of this job's raw probes
};

constexpr size_t kHostTextMax = 255;

} // namespace corvane
