#pragma once
// Where the DNS printers put their lines. Each Line is one output line
// without its line end; the sink adds CR LF.
#include <string>
#include <string_view>
#include "platform/PageMessages.h"

namespace corvane {

class DnsSink {
public:
    virtual ~DnsSink() = default;
    virtual void Line(std::string_view text) = 0;
    // Shows what is held back; called before waiting on the network.
    virtual void Flush() {}
};

// Collects the lines as one CR LF text (tests, fuzzing).
class StringSink final : public DnsSink {
public:
    void Line(std::string_view text) override
    {
        m_text += text;
        m_text += "\r\n";
    }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

// Passes lines on and counts their characters, line ends included.
class CountingSink final : public DnsSink {
public:
    explicit CountingSink(DnsSink& inner) : m_inner(inner) {}
    void Line(std::string_view text) override
    {
        m_chars += text.size() + 2;
        m_inner.Line(text);
    }
    void Flush() override { m_inner.Flush(); }
    size_t Chars() const { return m_chars; }

private:
    DnsSink& m_inner;
    size_t m_chars = 0;
};

// Appends to an output pane. Lines are gathered into appends of a few
// kilobytes, so that a zone of many thousand records does not pay the pane's
// per-append cost for every line (the pane still keeps its last 28000
// characters, dropping a little more at a time). Flush (and the destructor)
// sends the rest; callers flush before waiting and before any page message,
// so nothing sits unseen and the pane stays in order.
class PaneSink final : public DnsSink {
public:
    explicit PaneSink(WindowHandle pane) : m_pane(pane) {}
    ~PaneSink() override { Flush(); }
    PaneSink(const PaneSink&) = delete;
    PaneSink& operator=(const PaneSink&) = delete;

    void Line(std::string_view text) override;
    // Text that carries its own line ends (or none).
    void Text(std::string_view text);
    void Flush() override;

private:
    static constexpr size_t kBatch = 4096;
    WindowHandle m_pane;
    std::string m_pending;
};

} // namespace corvane
