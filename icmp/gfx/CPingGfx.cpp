#include "gfx/CPingGfx.h"

#include <QPaintEvent>
#include <QPainter>
#include <QThread>
#include <QTimer>

#include "gfx/GfxImages.h"

namespace corvane {

namespace {
constexpr int kTile = 26;
constexpr int kPictureWidth = 3 * kTile;
constexpr int kPictureHeight = 31;
}  // namespace

CPingGfx::CPingGfx(QWidget* parent)
    : QWidget(parent), m_images(LoadGfxImages(kPingImageNames)), m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("pingGfx"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer->setObjectName(QStringLiteral("sparkTimer"));
    connect(m_timer, &QTimer::timeout, this, &CPingGfx::SparkTick);
}

void CPingGfx::Reset() {
    if (m_state == kPingUnknown)
        return;
    EnsureMeasured();
    m_state = kPingUnknown;
    DrawBase();
    update();
}

void CPingGfx::BeginProbe(unsigned scaleMs) {
    EnsureMeasured();
    DrawBase();
    m_stepCounter = 0;
    m_timer->start(SparkPeriodMs(m_state, scaleMs));
}

void CPingGfx::SparkTick() {
    EnsureMeasured();
    const SparkFrame frame = NextSparkFrame(m_stepCounter);
    DrawWork(frame.shown ? frame.x : -1);
    update();
}

void CPingGfx::EndProbe(bool answered) {
    EnsureMeasured();
    m_timer->stop();
    m_state = answered ? kPingAnswered : kPingFailed;
    DrawBase();
    PlayReturnRun(answered);
    m_showWork = false;
    update();
}

void CPingGfx::Finish(bool answered) {
    EnsureMeasured();
    m_timer->stop();   // a job that ends has no echo out any more
    m_state = answered ? kPingAnswered : kPingFailed;
    m_showWork = false;
    DrawBase();
    update();
}

bool CPingGfx::ProbeRunning() const {
    return m_timer->isActive();
}

QSize CPingGfx::sizeHint() const {
    return {kPictureWidth, kPictureHeight};
}

QSize CPingGfx::minimumSizeHint() const {
    return sizeHint();
}

void CPingGfx::paintEvent(QPaintEvent* event) {
    EnsureMeasured();
    if (!m_showWork)
        DrawBase();
    QPainter painter(this);
    painter.drawPixmap(event->rect(), m_showWork ? m_work : m_base, event->rect());
}

// Follows the widget's size, so the off-screen pictures always cover it.
void CPingGfx::EnsureMeasured() {
    const QSize client = size().expandedTo(QSize(1, 1));
    if (m_width != -1 && m_base.size() == client)
        return;
    m_width = client.width();
    m_base = QPixmap(client);
    DrawBase();
    m_work = m_base;
}

void CPingGfx::DrawBase() {
    QPainter painter(&m_base);
    painter.fillRect(m_base.rect(), palette().color(backgroundRole()));
    painter.drawPixmap(0, 0, m_images[kCableLeft]);
    painter.drawPixmap(0, 0, m_images[kComputer]);
    painter.drawPixmap(kTile, 0, m_images[kCableMiddle]);
    painter.drawPixmap(2 * kTile, 0, m_images[kCableRight]);
    painter.drawPixmap(2 * kTile, 0, m_images[RemoteImage()]);
}

CPingGfx::Image CPingGfx::RemoteImage() const {
    switch (m_state) {
    case kPingAnswered: return kComputer;
    case kPingFailed: return kFailed;
    default: return kUnknown;
    }
}

// sparkX < 0: the base alone, as on the off beats of the blink.
void CPingGfx::DrawWork(int sparkX) {
    m_work = m_base.copy();
    if (sparkX >= 0) {
        QPainter painter(&m_work);
        painter.drawPixmap(sparkX, pingspark::kY, m_images[kSpark]);
    }
    m_showWork = true;
}

// The answer's way back is played at once, frame by frame; only worth the
// wait when somebody can see it.
void CPingGfx::PlayReturnRun(bool answered) {
    if (!isVisible())
        return;
    for (const int x : ReturnRunPositions(answered, m_stepCounter)) {
        DrawWork(x);
        repaint();
        QThread::msleep(pingspark::kReturnFrameMs);
    }
}

}  // namespace corvane
