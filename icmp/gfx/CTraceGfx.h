#pragma once
// The TraceRoute page's hop strip: a row of 26 x 31 tiles on a network bus,
// starting with the local computer and growing one router per hop while a
// trace runs, ending with the target computer drawn as reached or not. When
// the hops no longer fit, the oldest ones hide behind a zigzag and the
// newest stays on the last visible tile.
//
// The page drives it from its notice handlers, on the UI thread only:
//   Start, host text change, job-state (0, 0)  -> Reset()
//   hop notice, outcome word 0                 -> HopStarted()
//   hop notice, outcome word 1 or 2            -> HopDone(outcome == 1)
//   job-state at the end                       -> TraceDone(status == 0)
// The strip's width is read on first use and again at each Reset after the
// widget changed size, never during a trace. The tiles sit at the top left;
// 31 pixels is all the height it needs.
#include <QColor>
#include <QPixmap>
#include <QWidget>
#include <array>

#include "gfx/TraceStrip.h"

class QPainter;

namespace corvane {

class CTraceGfx final : public QWidget {
    Q_OBJECT
public:
    explicit CTraceGfx(QWidget* parent = nullptr);

    // Shows the initial picture and forgets the previous trace.
    void Reset();
    // A hop is being probed: a router with a question mark on the next tile.
    void HopStarted();
    // The probed hop answered or failed.
    void HopDone(bool answered);
    // The trace ended; the newest tile becomes the target computer.
    void TraceDone(bool reached);

    // What the strip shows (state, tile count, outcome bytes).
    const TraceStrip& Strip() const { return m_strip; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void EnsureSetUp();
    void SetUp();
    void Apply(const StripOps& ops);
    void ApplyOne(QPainter& painter, const StripOp& op);
    void Scroll();

    std::array<QPixmap, kTraceTileCount> m_images;
    TraceStrip m_strip;
    QPixmap m_offscreen;   // the strip as last drawn; every paint copies it
    QColor m_background;
};

}  // namespace corvane
