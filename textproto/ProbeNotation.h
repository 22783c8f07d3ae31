#pragma once
// The two small text languages of the service probe: escapes in the commands
// it sends, patterns for the replies it expects. Both work on raw bytes; a
// text ends where its view ends (a probe reply is cut at its first NUL
// before it is matched).
#include <string>
#include <string_view>

namespace corvane {

// Commands: "\\" a backslash; "\N" LF, "\R" CR, "\T" TAB (either case); "\c"
// any other character in caret notation (upper case of c minus 64: "\M" CR,
// "\[" ESC); "%ddd" the byte of that decimal value modulo 256; a "%" before
// anything else is dropped; other characters stand for themselves. A lone
// backslash or "%" at the very end adds nothing.
std::string DecodeProbeEscapes(std::string_view command);

// Replies: true when `reply` begins with `pattern` byte for byte, or when the
// pattern, element by element, matches the start of the reply: "?" any one
// character; "\\" a backslash; "\c" caret notation only ("\J" is LF, "\N" is
// not); "%ddd" that byte; "%x" x itself; anything else itself. The rest of
// the reply does not matter. An empty pattern matches everything.
bool MatchProbeReply(std::string_view reply, std::string_view pattern);

// A text as the probe traces it: CR, LF and blank to "~" as they are, every
// other byte as "<%02u>".
std::string FilterForTrace(std::string_view text);

} // namespace corvane
