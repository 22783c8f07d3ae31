#include "ReceivedText.h"

#include <utility>
#include "platform/Output.h"

namespace corvane {

std::string ReceivedTextShaper::Shape(std::string_view chunk)
{
    chunk = chunk.substr(0, chunk.find('\0'));
    std::string out;
    out.reserve(chunk.size() + chunk.size() / 8 + 2);
    size_t i = 0;
    if (m_pendingCr && !chunk.empty()) {
        out += "\r\n";
        m_pendingCr = false;
        if (chunk[0] == '\n')
            i = 1;
    }
    for (; i < chunk.size(); ++i) {
        const char c = chunk[i];
        if (c == '\r') {
            if (i + 1 == chunk.size()) {
                m_pendingCr = true;
                break;
            }
            if (chunk[i + 1] == '\n')
                ++i;
            out += "\r\n";
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    // What a server sends reaches the pane without controls that could
    // rewrite or reorder it.
    return EscapeProtocolText(out, &m_carry, Tabs::Kept);
}

std::string ReceivedTextShaper::Finish()
{
    std::string out = EscapeProtocolText(std::exchange(m_carry, {}), nullptr, Tabs::Kept);
    if (m_pendingCr)
        out += "\r\n";
    m_pendingCr = false;
    return out;
}

} // namespace corvane
