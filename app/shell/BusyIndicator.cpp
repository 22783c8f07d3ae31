#include "BusyIndicator.h"

#include <QPainter>

namespace corvane {
namespace {
constexpr int kSpokes = 12;
}

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent)
{
    setObjectName("busy");
    setFixedSize(sizeHint());
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_frame = (m_frame + 1) % kSpokes;
        update();
    });
}

void BusyIndicator::Start()
{
    m_timer.start();
    update();
}

void BusyIndicator::Stop()
{
    m_timer.stop();
    update();
}

void BusyIndicator::paintEvent(QPaintEvent*)
{
    if (!m_timer.isActive())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    const QColor base = palette().color(QPalette::Highlight);
    for (int i = 0; i < kSpokes; ++i) {
        QColor c = base;
        c.setAlphaF(0.15 + 0.85 * ((i + kSpokes - m_frame) % kSpokes) / double(kSpokes - 1));
        p.setPen(QPen(c, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -4.5), QPointF(0, -8.5));
        p.rotate(360.0 / kSpokes);
    }
}

} // namespace corvane
