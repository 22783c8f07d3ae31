#pragma once
// Output panes as the engines see them: a capped text log addressed by window
// handle. Appending never waits for the UI thread: the text goes into the
// pane's buffer at once and the widget catches up in batches (see PageMessages.h
// for the ordering guarantee).
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include "PageMessages.h"

namespace corvane {

constexpr size_t kOutputCap = 28000;

class AsyncTee;

// The text of one output pane, with CR LF line ends, capped so a long run keeps
// the pane responsive: when n + m > 28000 the first 2 × n characters go
// (a few more when the cut would split a UTF-8 sequence). It holds bytes as
// they came; TextDecoding.h says how they are shown.
class OutputBuffer final {
public:
    // What changed since the last TakeChanges: either text added at the end,
    // or (reset) the whole text to show again.
    struct Changes {
        bool reset = false;
        std::string text;
    };
    using Tee = std::function<void(std::string_view appended)>;

    OutputBuffer();
    ~OutputBuffer();   // the tee gets what it still has queued first
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    void AppendRaw(std::string_view text);   // cap applies, no line-end conversion
    void Clear();
    std::string Text() const;
    size_t Length() const;
    Changes TakeChanges();
    bool HasChanges() const;
    // Every text appended from now on goes to the tee (--print), in the order
    // of the appends, on a thread of the tee's own: a tee that blocks holds up
    // no appender and no reader of the buffer. Replacing the tee (or setting
    // none) first lets the old one finish what it has queued. The tee holds
    // at most a few MiB: an appender then waits for room until `giveUp` turns
    // true, and from then on what does not fit is dropped (TeeLost).
    void SetTee(Tee tee, std::function<bool()> giveUp = {});
    // True once text meant for a tee was dropped.
    bool TeeLost() const;
    // Waits until the tee has had every text appended before this call; false
    // when the time ran out first. True at once without a tee.
    bool FlushTee(std::chrono::milliseconds limit = std::chrono::seconds(30));

private:
    mutable std::mutex m_mutex;
    std::string m_text;
    std::string m_pending;
    bool m_reset = false;
    std::shared_ptr<AsyncTee> m_tee;
    bool m_teeLost = false;
};

// Registers a buffer as an output window. `onChanged` runs on the UI thread
// (posted) after appends, to bring the widget up to date.
WindowHandle RegisterOutputPane(std::shared_ptr<OutputBuffer> buffer, std::function<void()> onChanged);
void UnregisterOutputPane(WindowHandle handle);
// Replaces what runs after appends; nullptr for a pane nobody shows, whose
// appends then never wake the UI thread.
void SetOutputPaneWatcher(WindowHandle handle, std::function<void()> onChanged);
std::shared_ptr<OutputBuffer> FindOutputPane(WindowHandle handle);
// Brings every pane with pending text up to date (UI thread).
void FlushOutputPanes();

// Bare LF becomes CR LF, then the cap applies. Dropped when the pane is gone.
void AppendOutput(WindowHandle pane, std::string_view text);
void AppendOutputRaw(WindowHandle pane, std::string_view text);
// AppendOutput, then CR LF when the text held no LF.
void AppendLine(WindowHandle pane, std::string_view text);
// Every CR LF, lone CR and lone LF becomes CR LF (at most 2047 characters), then AppendOutput.
void AppendNormalised(WindowHandle pane, std::string_view text);
// Received protocol text through EscapeProtocolText: length 0 means up to a
// NUL; at most 512 characters taken; the result (at most 2047 bytes) is
// appended raw. `carry` as for EscapeProtocolText.
void AppendEscaped(WindowHandle pane, std::string_view text, size_t length = 0, std::string* carry = nullptr);

// The one way text from the network is made safe to show, for every tool and
// every sink (pane, list, standard output). CR is dropped, LF becomes CR LF;
// every control and formatting character becomes "<%u>" with its code point:
// C0 controls, DEL, the C1 controls U+0080 to U+009F (as UTF-8 or as a single
// Latin-1 byte, such as 0x9B, the one-byte CSI of terminals), the line and
// paragraph separators (U+2028, U+2029), which would fake a line break, and
// the bidirectional embeddings, overrides and isolates (U+202A to U+202E,
// U+2066 to U+2069), which would reorder what follows them. Everything else keeps its
// bytes. A stream read piece by piece passes the same `carry` with every
// piece: a UTF-8 sequence cut at the end of one piece is held there and
// joined to the next. At the end of the stream, whatever the carry still
// holds is escaped on its own, without a carry.
// Tabs are escaped too, unless the text is a report whose columns they lay out
// (Finger, Whois).
enum class Tabs { Escaped, Kept };
std::string EscapeProtocolText(std::string_view text, std::string* carry = nullptr, Tabs tabs = Tabs::Escaped);

} // namespace corvane
