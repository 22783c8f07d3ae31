#include "OutputPane.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QTextCursor>
#include "platform/TextDecoding.h"

namespace corvane {
namespace {

// Fast enough to look live, slow enough that a zone listing costs the UI
// thread a few dozen widget updates a second rather than one per line.
constexpr int kSyncDelayMs = 30;

// The buffer keeps CR LF (its length counts them, as the cap requires); the
// widget shows plain line feeds.
QString ForDisplay(std::string_view bytes)
{
    const std::string utf8 = ToValidUtf8(bytes);
    QString s = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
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
    // The keyboard moves through the text too, and the cursor shows where the focus is.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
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
        m_openTail.clear();
        setPlainText(QString());
    }
    ShowAppended(c.text);
    if (atEnd || c.reset)
        bar->setValue(bar->maximum());
}

void OutputPane::ShowAppended(const std::string& text)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // Each byte of the open tail was shown as one Latin-1 character.
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, int(m_openTail.size()));
    const std::string bytes = m_openTail + text;
    m_openTail = bytes.substr(bytes.size() - IncompleteUtf8Tail(bytes));
    cursor.insertText(ForDisplay(bytes));
}

void OutputPane::ClearAll()
{
    m_buffer->Clear();
    Sync();
}

} // namespace corvane
