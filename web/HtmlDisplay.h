#pragma once
// How the HTML page shows the bytes of one read: as received, or broken into
// lines before each opening tag. Either way the text goes through the one
// escaping function, so what a server sends never reaches the pane as
// control characters.
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

enum class HtmlDisplay { Raw = 0, Formatted = 1 };

// The pieces of a chunk: a new piece starts before every "<" that is not
// followed by "/", except at the chunk's first position. Closing tags stay
// in the piece before them; a tag split across two reads is not joined.
std::vector<std::string_view> SplitBeforeOpeningTags(std::string_view chunk);

// What the pane shows for one read: the chunk as text (up to its first NUL),
// escaped, CR LF line ends; Formatted puts CR LF after each piece that is
// followed by another and does not end with LF. `carry` holds a UTF-8
// sequence cut at the end of one read for the next (EscapeProtocolText).
std::string RenderChunk(std::string_view chunk, HtmlDisplay display, std::string* carry);

} // namespace corvane
