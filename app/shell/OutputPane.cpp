#include "OutputPane.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QTextCursor>

namespace corvane {
namespace {

// Fast enough to look live, slow enough that a zone listing costs the UI
// thread a few dozen widget updates a second rather than one per line.
constexpr int kSyncDelayMs = 30;

// The buffer keeps CR LF (its length counts them, as the cap requires); the
// widget shows plain line feeds.
QString ForDisplay(const std::string& text)
{
    QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    s.remove('\r');
    return s;
}

} // namespace

OutputPane::OutputPane(QWidget* parent) : QPlainTextEdit(parent)
{
    SetUp();
    m_window = RegisterOutputPane(m_buffer, [this] { ScheduleSync(); });
}

OutputPane::OutputPane(std::shared_ptr<OutputBuffer> buffer, QWidget* parent)
    : QPlainTextEdit(parent), m_buffer(std::move(buffer))
{
    SetUp();
    m_buffer->TakeChanges();
    setPlainText(ForDisplay(m_buffer->Text()));
}

void OutputPane::ScheduleSync()
{
    if (!m_syncTimer.isActive())
        m_syncTimer.start();
}

void OutputPane::SetUp()
{
    setObjectName("output");
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setTabStopDistance(fontMetrics().horizontalAdvance(' ') * 8);
    m_syncTimer.setSingleShot(true);
    m_syncTimer.setInterval(kSyncDelayMs);
    connect(&m_syncTimer, &QTimer::timeout, this, &OutputPane::Sync);
}

OutputPane::~OutputPane()
{
    if (m_window)
        UnregisterOutputPane(m_window);
}

void OutputPane::Sync()
{
    OutputBuffer::Changes c = m_buffer->TakeChanges();
    if (!c.reset && c.text.empty())
        return;
    QScrollBar* bar = verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    if (c.reset) {
        setPlainText(ForDisplay(c.text));
    } else {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(ForDisplay(c.text));
    }
    if (atEnd || c.reset)
        bar->setValue(bar->maximum());
}

void OutputPane::ClearAll()
{
    m_buffer->Clear();
    Sync();
}

} // namespace corvane
