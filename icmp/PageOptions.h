#pragma once
// The Ping and TraceRoute options as Start clamps them.
namespace corvane {

struct PingOptions {
    int size = 50;
    int count = 5;
    int timeout = 5000;
    int delay = 1;
};

// count < 1 → 32767; above 1000 echoes: delay at least 1 s and size at most
// 256; size 56 to 16383; delay below 1 → 0; time-out at least 500 ms.
void ClampPingOptions(PingOptions& o);

struct TraceOptions {
    int hops = 32;
    int timeout = 5000;
};

// Time-out at least 900 ms; hops 5 to 255 (the hop number travels in the
// 8-bit TTL, so more would wrap).
void ClampTraceOptions(TraceOptions& o);

} // namespace corvane
