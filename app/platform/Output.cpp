#include "Output.h"

#include <atomic>
#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>
#include "AsyncTee.h"
#include "TextDecoding.h"

namespace corvane {

// ---- OutputBuffer ----------------------------------------------------------

OutputBuffer::OutputBuffer() = default;
OutputBuffer::~OutputBuffer() = default;

void OutputBuffer::AppendRaw(std::string_view text)
{
    // A full tee is waited for outside the lock: the buffer's readers (the
    // loop that answers Ctrl+C among them) never wait for a stalled reader.
    std::shared_ptr<AsyncTee> tee;
    {
        std::lock_guard lock(m_mutex);
        tee = m_tee;
    }
    if (tee)
        tee->WaitForRoom(text.size());
    std::lock_guard lock(m_mutex);
    const size_t n = text.size();
    if (n + m_text.size() > kOutputCap) {
        // The edit control drops twice the new length from the front, so a
        // busy pane is not trimmed again on every line.
        m_text.erase(0, CharacterBoundaryFrom(m_text, std::min(m_text.size(), 2 * n)));
        m_reset = true;
        m_pending.clear();
    }
    m_text.append(text);
    if (!m_reset)
        m_pending.append(text);
    // Queued under the lock, so the tee sees the appends in their order.
    if (m_tee)
        m_tee->Offer(text);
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

void OutputBuffer::SetTee(Tee tee, std::function<bool()> giveUp)
{
    std::shared_ptr<AsyncTee> old;
    {
        std::lock_guard lock(m_mutex);
        old = std::move(m_tee);
        if (old && old->Lost())
            m_teeLost = true;
        if (tee)
            m_tee = std::make_shared<AsyncTee>(std::move(tee), kTeeCapacity, std::move(giveUp));
    }
    // The old tee finishes its queue here, with the buffer free for others.
    old.reset();
}

bool OutputBuffer::TeeLost() const
{
    std::lock_guard lock(m_mutex);
    return m_teeLost || (m_tee && m_tee->Lost());
}

bool OutputBuffer::FlushTee(std::chrono::milliseconds limit)
{
    std::shared_ptr<AsyncTee> tee;
    {
        std::lock_guard lock(m_mutex);
        tee = m_tee;
    }
    return !tee || tee->WaitDelivered(limit);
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
    // Shared, so a lookup on every append copies one pointer, not the pane.
    std::unordered_map<WindowHandle, std::shared_ptr<const Pane>> panes;
};

PaneRegistry& Panes()
{
    // Never destroyed: workers may still send while the process exits.
    static auto* registry = new PaneRegistry;
    return *registry;
}

std::shared_ptr<const Pane> FindPane(WindowHandle handle)
{
    auto& r = Panes();
    std::lock_guard lock(r.mutex);
    auto it = r.panes.find(handle);
    return it == r.panes.end() ? nullptr : it->second;
}

void FlushPane(WindowHandle handle)
{
    const auto pane = FindPane(handle);
    if (!pane)
        return;
    pane->flushQueued->store(false);
    if (pane->onChanged && pane->buffer->HasChanges())
        pane->onChanged();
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
    const auto pane = FindPane(handle);
    if (!pane)
        return;
    pane->buffer->AppendRaw(text);
    ScheduleFlush(handle, *pane);
}

} // namespace

WindowHandle RegisterOutputPane(std::shared_ptr<OutputBuffer> buffer, std::function<void()> onChanged)
{
    WindowHandle h = RegisterWindow([](unsigned, WPARAM, LPARAM) -> LRESULT { return 0; });
    auto& r = Panes();
    std::lock_guard lock(r.mutex);
    r.panes[h] = std::make_shared<const Pane>(Pane{std::move(buffer), std::move(onChanged)});
    return h;
}

void SetOutputPaneWatcher(WindowHandle handle, std::function<void()> onChanged)
{
    auto& r = Panes();
    std::lock_guard lock(r.mutex);
    auto it = r.panes.find(handle);
    if (it != r.panes.end())
        it->second = std::make_shared<const Pane>(Pane{it->second->buffer, std::move(onChanged)});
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
    const auto pane = FindPane(handle);
    return pane ? pane->buffer : nullptr;
}

void FlushOutputPanes()
{
    std::vector<WindowHandle> dirty;
    {
        auto& r = Panes();
        std::lock_guard lock(r.mutex);
        for (auto& [h, pane] : r.panes)
            if (pane->onChanged && pane->buffer->HasChanges())
                dirty.push_back(h);
    }
    for (WindowHandle h : dirty)
        FlushPane(h);
}

// ---- conversions -------------------------------------------------------------

namespace {

// Every CR LF, lone CR and lone LF becomes CR LF; at most `limit` bytes.
std::string NormaliseLineEnds(std::string_view text, size_t limit)
{
    std::string out;
    for (size_t i = 0; i < text.size() && out.size() < limit; ++i) {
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
    if (out.size() > limit)
        out.resize(limit);
    return out;
}

bool ShownEscaped(char32_t cp)
{
    // U+2028 and U+2029 are line and paragraph separators: a pane would break
    // the line there as at a line feed.
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

std::string EscapedPiece(std::string_view bytes, char32_t cp, Tabs tabs)
{
    if (cp == '\r')
        return {};
    if (cp == '\n')
        return "\r\n";
    if (cp == '\t' && tabs == Tabs::Kept)
        return "\t";
    if (ShownEscaped(cp))
        return "<" + std::to_string(cp) + ">";
    return std::string(bytes);
}

// EscapeProtocolText with limits: at most maxUnits characters taken, at most
// maxOut bytes made, never part of an escape or of a character.
std::string Escape(std::string_view text, std::string* carry, size_t maxUnits, size_t maxOut,
                   Tabs tabs = Tabs::Escaped)
{
    std::string joined;
    if (carry) {
        joined = std::exchange(*carry, {}) + std::string(text);
        text = joined;
        const size_t held = IncompleteUtf8Tail(text);
        carry->assign(text.substr(text.size() - held));
        text.remove_suffix(held);
    }
    std::string out;
    out.reserve(std::min(text.size(), maxOut));
    size_t i = 0;
    for (size_t units = 0; i < text.size() && units < maxUnits;) {
        // Printable ASCII is shown as it is: a run of it is taken at once.
        const size_t most = std::min({text.size() - i, maxUnits - units, maxOut - out.size()});
        size_t run = 0;
        while (run < most && text[i + run] >= 0x20 && text[i + run] <= 0x7E)
            ++run;
        if (run > 0) {
            out.append(text.substr(i, run));
            i += run;
            units += run;
            continue;
        }
        const TextUnit unit = DecodeUnitAt(text, i);
        const std::string piece = EscapedPiece(text.substr(i, unit.length), unit.codePoint, tabs);
        if (out.size() + piece.size() > maxOut)
            break;
        out += piece;
        i += unit.length;
        ++units;
    }
    if (carry && i < text.size())
        carry->clear();   // the rest was dropped: nothing is left to join
    return out;
}

} // namespace

std::string EscapeProtocolText(std::string_view text, std::string* carry, Tabs tabs)
{
    return Escape(text, carry, SIZE_MAX, SIZE_MAX, tabs);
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

void AppendNormalised(WindowHandle pane, std::string_view text) { AppendOutput(pane, NormaliseLineEnds(text, 2047)); }

void AppendEscaped(WindowHandle pane, std::string_view text, size_t length, std::string* carry)
{
    constexpr size_t kTakeLimit = 512;
    constexpr size_t kOutLimit = 2047;
    if (length == 0)
        length = std::min(text.find('\0'), text.size());
    AppendOutputRaw(pane, Escape(text.substr(0, std::min(length, text.size())), carry, kTakeLimit, kOutLimit));
}

} // namespace corvane
