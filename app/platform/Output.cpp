#include "Output.h"

#include <atomic>
#include <algorithm>
#include <unordered_map>
#include <vector>

namespace corvane {

// ---- OutputBuffer ----------------------------------------------------------

void OutputBuffer::AppendRaw(std::string_view text)
{
    std::lock_guard lock(m_mutex);
    const size_t n = text.size();
    if (n + m_text.size() > kOutputCap) {
        // The edit control drops twice the new length from the front, so a
        // busy pane is not trimmed again on every line.
        m_text.erase(0, std::min(m_text.size(), 2 * n));
        m_reset = true;
        m_pending.clear();
    }
    m_text.append(text);
    if (!m_reset)
        m_pending.append(text);
    if (m_tee)
        m_tee(text);
}

void OutputBuffer::Clear()
{
    std::lock_guard lock(m_mutex);
    m_text.clear();
    m_pending.clear();
    m_reset = true;
}

std::string OutputBuffer::Text() const
{
    std::lock_guard lock(m_mutex);
    return m_text;
}

size_t OutputBuffer::Length() const
{
    std::lock_guard lock(m_mutex);
    return m_text.size();
}

OutputBuffer::Changes OutputBuffer::TakeChanges()
{
    std::lock_guard lock(m_mutex);
    Changes c;
    c.reset = m_reset;
    c.text = m_reset ? m_text : std::move(m_pending);
    m_pending.clear();
    m_reset = false;
    return c;
}

bool OutputBuffer::HasChanges() const
{
    std::lock_guard lock(m_mutex);
    return m_reset || !m_pending.empty();
}

void OutputBuffer::SetTee(Tee tee)
{
    std::lock_guard lock(m_mutex);
    m_tee = std::move(tee);
}

// ---- pane registry -----------------------------------------------------------

namespace {

struct Pane {
    std::shared_ptr<OutputBuffer> buffer;
    std::function<void()> onChanged;
    std::shared_ptr<std::atomic<bool>> flushQueued = std::make_shared<std::atomic<bool>>(false);
};

struct PaneRegistry {
    std::mutex mutex;
    std::unordered_map<WindowHandle, Pane> panes;
};

PaneRegistry& Panes()
{
    // Never destroyed: workers may still send while the process exits.
    static auto* registry = new PaneRegistry;
    return *registry;
}

bool FindPane(WindowHandle handle, Pane& out)
{
    auto& r = Panes();
    std::lock_guard lock(r.mutex);
    auto it = r.panes.find(handle);
    if (it == r.panes.end())
        return false;
    out = it->second;
    return true;
}

void FlushPane(WindowHandle handle)
{
    Pane pane;
    if (!FindPane(handle, pane))
        return;
    pane.flushQueued->store(false);
    if (pane.onChanged && pane.buffer->HasChanges())
        pane.onChanged();
}

// One queued flush per pane at a time: a worker writing thousands of lines
// costs the UI thread one widget update per batch, not one per line.
void ScheduleFlush(WindowHandle handle, const Pane& pane)
{
    if (!pane.onChanged || pane.flushQueued->exchange(true))
        return;
    PostToUiThread([handle] { FlushPane(handle); });
}

void AppendPiece(WindowHandle handle, std::string_view text)
{
    Pane pane;
    if (!FindPane(handle, pane))
        return;
    pane.buffer->AppendRaw(text);
    ScheduleFlush(handle, pane);
}

} // namespace

WindowHandle RegisterOutputPane(std::shared_ptr<OutputBuffer> buffer, std::function<void()> onChanged)
{
    WindowHandle h = RegisterWindow([](unsigned, WPARAM, LPARAM) -> LRESULT { return 0; });
    auto& r = Panes();
    std::lock_guard lock(r.mutex);
    r.panes[h] = Pane{std::move(buffer), std::move(onChanged)};
    return h;
}

void UnregisterOutputPane(WindowHandle handle)
{
    UnregisterWindow(handle);
    auto& r = Panes();
    std::lock_guard lock(r.mutex);
    r.panes.erase(handle);
}

std::shared_ptr<OutputBuffer> FindOutputPane(WindowHandle handle)
{
    Pane pane;
    return FindPane(handle, pane) ? pane.buffer : nullptr;
}

void FlushOutputPanes()
{
    std::vector<WindowHandle> dirty;
    {
        auto& r = Panes();
        std::lock_guard lock(r.mutex);
        for (auto& [h, pane] : r.panes)
            if (pane.onChanged && pane.buffer->HasChanges())
                dirty.push_back(h);
    }
    for (WindowHandle h : dirty)
        FlushPane(h);
}

// ---- conversions -------------------------------------------------------------

std::string ToCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

std::string NormaliseLineEnds(std::string_view text)
{
    constexpr size_t kLimit = 2047;
    std::string out;
    for (size_t i = 0; i < text.size() && out.size() < kLimit; ++i) {
        char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\r\n";
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    if (out.size() > kLimit)
        out.resize(kLimit);
    return out;
}

std::string EscapeProtocolText(std::string_view text, size_t length)
{
    constexpr size_t kTakeLimit = 512;
    constexpr size_t kOutLimit = 2047;
    if (length == 0)
        length = text.find('\0') == std::string_view::npos ? text.size() : text.find('\0');
    text = text.substr(0, std::min({length, text.size(), kTakeLimit}));
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        std::string piece;
        if (c == '\r')
            continue;
        if (c == '\n')
            piece = "\r\n";
        else if (c < 0x20)
            piece = "<" + std::to_string(c) + ">";
        else
            piece = std::string(1, ch);
        if (out.size() + piece.size() > kOutLimit)
            break;
        out += piece;
    }
    return out;
}

// ---- appenders ---------------------------------------------------------------

void AppendOutputRaw(WindowHandle pane, std::string_view text) { AppendPiece(pane, text); }

void AppendOutput(WindowHandle pane, std::string_view text)
{
    // Each piece is its own append, so the cap applies piece by piece.
    for (;;) {
        size_t lf = 0;
        for (; lf < text.size(); ++lf)
            if (text[lf] == '\n' && (lf == 0 || text[lf - 1] != '\r'))
                break;
        if (lf == text.size()) {
            if (!text.empty())
                AppendPiece(pane, text);
            return;
        }
        if (lf > 0)
            AppendPiece(pane, text.substr(0, lf));
        AppendPiece(pane, "\r\n");
        text.remove_prefix(lf + 1);
    }
}

void AppendLine(WindowHandle pane, std::string_view text)
{
    AppendOutput(pane, text);
    if (text.find('\n') == std::string_view::npos)
        AppendOutput(pane, "\r\n");
}

void AppendNormalised(WindowHandle pane, std::string_view text) { AppendOutput(pane, NormaliseLineEnds(text)); }

void AppendEscaped(WindowHandle pane, std::string_view text, size_t length)
{
    AppendOutputRaw(pane, EscapeProtocolText(text, length));
}

} // namespace corvane
