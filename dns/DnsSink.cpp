#include "DnsSink.h"

#include "platform/Output.h"

namespace corvane {

void PaneSink::Line(std::string_view text)
{
    m_pending += text;
    m_pending += "\r\n";
    if (m_pending.size() >= kBatch)
        Flush();
}

void PaneSink::Text(std::string_view text)
{
    m_pending += text;
    if (m_pending.size() >= kBatch)
        Flush();
}

void PaneSink::Flush()
{
    if (m_pending.empty())
        return;
    AppendOutput(m_pane, m_pending);
    m_pending.clear();
}

} // namespace corvane
