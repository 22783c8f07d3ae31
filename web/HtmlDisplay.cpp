#include "HtmlDisplay.h"

#include "platform/Output.h"

namespace corvane {

std::vector<std::string_view> SplitBeforeOpeningTags(std::string_view chunk)
{
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t i = 1; i < chunk.size(); ++i) {
        if (chunk[i] != '<' || (i + 1 < chunk.size() && chunk[i + 1] == '/'))
            continue;
        pieces.push_back(chunk.substr(start, i - start));
        start = i;
    }
    if (start < chunk.size())
        pieces.push_back(chunk.substr(start));
    return pieces;
}

std::string RenderChunk(std::string_view chunk, HtmlDisplay display, std::string* carry)
{
    chunk = chunk.substr(0, chunk.find('\0'));   // as text
    // Tabs lay out the markup's indentation, so they stay.
    if (display == HtmlDisplay::Raw)
        return EscapeProtocolText(chunk, carry, Tabs::Kept);
    std::string shown;
    const auto pieces = SplitBeforeOpeningTags(chunk);
    for (size_t i = 0; i < pieces.size(); ++i) {
        shown += EscapeProtocolText(pieces[i], carry, Tabs::Kept);
        if (i + 1 < pieces.size() && !pieces[i].ends_with('\n'))
            shown += "\r\n";
    }
    return shown;
}

} // namespace corvane
