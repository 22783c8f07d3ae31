#pragma once
// Diagnostic trace lines for developers, never shown in a page. Each engine
// writes to a named category; a category writes to standard error only when
// CORVANE_TRACE names it ("probe,whois", or "*" for all), so an ordinary run
// pays nothing but the check.
#include <functional>
#include <string_view>

namespace corvane {

// Receives one trace line (with its own line end). Empty: no tracing.
using TraceFn = std::function<void(std::string_view line)>;

constexpr const char* kProbeTrace = "probe";
constexpr const char* kWhoisTrace = "whois";
constexpr const char* kQuoteTrace = "quote";

// True when CORVANE_TRACE (read once) enables `category`.
bool TraceEnabled(std::string_view category);

// A writer for `category`, or an empty function when the category is off.
TraceFn DebugTrace(const char* category);

// Calls `trace` with `line` when there is a trace.
inline void Trace(const TraceFn& trace, std::string_view line)
{
    if (trace)
        trace(line);
}

} // namespace corvane
