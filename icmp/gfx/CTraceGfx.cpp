#include "gfx/CTraceGfx.h"

#include <QPaintEvent>
#include <QPainter>

#include "gfx/GfxImages.h"

namespace corvane {

namespace {
constexpr int kDefaultTiles = 10;
constexpr int kMinTiles = 3;
}  // namespace

CTraceGfx::CTraceGfx(QWidget* parent)
    : QWidget(parent), m_images(LoadGfxImages(kTraceImageNames)) {
    setObjectName(QStringLiteral("traceGfx"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CTraceGfx::Reset() {
    // The width is taken only when the strip starts over: the tiles of a
    // running trace depend on it.
    if (!m_strip.IsSetUp() || m_offscreen.size() != size().expandedTo(QSize(1, 1)))
        SetUp();
    Apply(m_strip.Reset());
}

void CTraceGfx::HopStarted() {
    EnsureSetUp();
    Apply(m_strip.HopStarted());
}

void CTraceGfx::HopDone(bool answered) {
    EnsureSetUp();
    Apply(m_strip.HopDone(answered));
}

void CTraceGfx::TraceDone(bool reached) {
    EnsureSetUp();
    Apply(m_strip.TraceDone(reached));
}

QSize CTraceGfx::sizeHint() const {
    return {kDefaultTiles * kTraceTileWidth, kTraceTileHeight};
}

QSize CTraceGfx::minimumSizeHint() const {
    return {kMinTiles * kTraceTileWidth, kTraceTileHeight};
}

void CTraceGfx::paintEvent(QPaintEvent* event) {
    EnsureSetUp();
    QPainter painter(this);
    painter.fillRect(event->rect(), m_background);
    painter.drawPixmap(event->rect().topLeft(), m_offscreen, event->rect());
}

void CTraceGfx::EnsureSetUp() {
    if (m_strip.IsSetUp())
        return;
    SetUp();
    Apply(m_strip.Reset());
}

void CTraceGfx::SetUp() {
    m_strip.SetUp(width());
    m_offscreen = QPixmap(size().expandedTo(QSize(1, 1)));
    m_background = palette().color(backgroundRole());
    m_offscreen.fill(m_background);
}

void CTraceGfx::Apply(const StripOps& ops) {
    for (const StripOp& op : ops) {
        if (op.kind == StripOp::Kind::Scroll) {
            Scroll();
            continue;
        }
        QPainter painter(&m_offscreen);
        ApplyOne(painter, op);
    }
    if (!ops.empty())
        update();
}

void CTraceGfx::ApplyOne(QPainter& painter, const StripOp& op) {
    const int x = op.tile * kTraceTileWidth;
    switch (op.kind) {
    case StripOp::Kind::EraseAll:
        painter.fillRect(m_offscreen.rect(), m_background);
        break;
    case StripOp::Kind::EraseTile:
        painter.fillRect(x, 0, kTraceTileWidth, m_offscreen.height(), m_background);
        break;
    case StripOp::Kind::Draw:
        painter.drawPixmap(x, 0, m_images[static_cast<std::size_t>(op.picture)]);
        break;
    case StripOp::Kind::Scroll:   // done by Apply, without a painter
        break;
    }
}

// Tiles 2.. move one tile to the left, onto 1..
void CTraceGfx::Scroll() {
    const int from = 2 * kTraceTileWidth;
    const QRect source(from, 0, m_offscreen.width() - from, m_offscreen.height());
    if (source.width() > 0)
        m_offscreen.scroll(-kTraceTileWidth, 0, source);
}

}  // namespace corvane
