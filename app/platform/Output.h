#pragma once
// Output panes as the engines see them: a capped text log addressed by window
// handle. Appending never waits for the UI thread: the text goes into the
// pane's buffer at once and the widget catches up in batches (see PageMessages.h
// for the ordering guarantee).
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include "PageMessages.h"

namespace corvane {

constexpr size_t kOutputCap = 28000;

// The text of one output pane, with CR LF line ends, capped as the edit control
// of the original design: when n + m > 28000 the first 2 × n characters go.
class OutputBuffer final {
public:
    // What changed since the last TakeChanges: either text added at the end,
    // or (reset) the whole text to show again.
    struct Changes {
        bool reset = false;
        std::string text;
    };
    using Tee = std::function<void(std::string_view appended)>;

    void AppendRaw(std::string_view text);   // cap applies, no line-end conversion
    void Clear();
    std::string Text() const;
    size_t Length() const;
    Changes TakeChanges();
    bool HasChanges() const;
    // Called with every appended text, in order, on the appending thread (--print).
    void SetTee(Tee tee);

private:
    mutable std::mutex m_mutex;
    std::string m_text;
    std::string m_pending;
    bool m_reset = false;
    Tee m_tee;
};

// Registers a buffer as an output window. `onChanged` runs on the UI thread
// (posted) after appends, to bring the widget up to date.
WindowHandle RegisterOutputPane(std::shared_ptr<OutputBuffer> buffer, std::function<void()> onChanged);
void UnregisterOutputPane(WindowHandle handle);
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
// Received protocol text: length 0 means up to a NUL; at most 512 characters
// taken; CR dropped, LF → CR LF, other controls below 0x20 → "<%u>"; the result
// (at most 2047 characters) is appended raw.
void AppendEscaped(WindowHandle pane, std::string_view text, size_t length = 0);

// The pure conversions, for tests and for callers with their own sink.
std::string ToCrLf(std::string_view text);
std::string NormaliseLineEnds(std::string_view text);
std::string EscapeProtocolText(std::string_view text, size_t length = 0);

} // namespace corvane
