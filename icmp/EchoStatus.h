#pragma once
// The echo status codes, apart from the job records so that code without the
// platform layer (the raw-socket helper) can name them.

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

} // namespace corvane
