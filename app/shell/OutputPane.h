#pragma once
// The output pane widget: shows an OutputBuffer, which engines fill through
// AppendOutput(OutputWindow(), ...) from any thread. The buffer's bytes are
// decoded as TextDecoding.h says, a character split between two appends or
// by the cap included.
#include <QPlainTextEdit>
#include <QTimer>
#include <memory>
#include "platform/Output.h"

namespace corvane {

class OutputPane final : public QPlainTextEdit {
    Q_OBJECT
public:
    // A pane with a buffer of its own, registered as an output window.
    explicit OutputPane(QWidget* parent = nullptr);
    // A pane that shows `buffer`, registered by its owner (a tool model), who
    // calls ScheduleSync when it changed.
    OutputPane(std::shared_ptr<OutputBuffer> buffer, QWidget* parent);
    ~OutputPane() override;
    void ScheduleSync();

    WindowHandle Window() const { return m_window; }
    const std::shared_ptr<OutputBuffer>& Buffer() const { return m_buffer; }
    // Brings the widget up to date with the buffer.
    void Sync();
    void ClearAll();
    // The pane's text with CR LF line ends, as the buffer holds it.
    std::string Text() const { return m_buffer->Text(); }

private:
    void SetUp();
    void ShowAppended(const std::string& text);

    std::shared_ptr<OutputBuffer> m_buffer = std::make_shared<OutputBuffer>();
    WindowHandle m_window = 0;
    QTimer m_syncTimer;   // batches widget updates while a worker writes fast
    // The start of a UTF-8 sequence at the end of what is shown: shown as
    // Latin-1 for now, taken back and decoded again with the bytes after it.
    std::string m_openTail;
};

} // namespace corvane
