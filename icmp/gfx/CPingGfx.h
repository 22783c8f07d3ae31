#pragma once
// The Ping page's animated picture: the local computer, a cable and the remote
// host, whose icon shows the outcome of the last echo (unknown, answered,
// failed). While an echo is out a spark runs along the cable towards the
// host; when the answer arrives it runs back.
//
// The page drives it from its message handlers, on the UI thread only:
//   Start, host text change, WM_TOOL_JOB 0   -> Reset()
//   WM_TOOL_STEP                             -> BeginProbe(lParam >> 16)
//   WM_TOOL_RESULT                           -> EndProbe(status == 0)
//   WM_TOOL_JOB 255                          -> Finish(last result ok)
// The picture is 78 x 31 pixels at the widget's top left corner; the rest of
// the widget shows the window background.
#include <QPixmap>
#include <QWidget>
#include <array>

#include "gfx/PingAnimation.h"

class QTimer;

namespace corvane {

class CPingGfx final : public QWidget {
    Q_OBJECT
public:
    explicit CPingGfx(QWidget* parent = nullptr);

    // Back to "no result yet"; nothing happens when that is already shown.
    void Reset();
    // An echo went out: starts the spark. scaleMs is the largest round-trip
    // so far plus 10 ms; it sets the spark's pace.
    void BeginProbe(unsigned scaleMs);
    // The echo's outcome: stops the spark and shows the result on the remote
    // host. An answer first plays the spark's way back, which holds the UI
    // thread for up to about 75 ms (2 ms a frame) while the widget is shown.
    void EndProbe(bool answered);
    // The job ended: shows the last outcome, without a spark.
    void Finish(bool answered);

    // kPingUnknown, kPingFailed or kPingAnswered.
    int State() const { return m_state; }
    // Whether the spark's timer (object name "sparkTimer") runs.
    bool ProbeRunning() const;
    // The spark's timer handler; public so the animation can be stepped by
    // hand.
    void SparkTick();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    enum Image { kComputer, kFailed, kUnknown, kCableLeft, kCableMiddle, kCableRight, kSpark };

    void EnsureMeasured();
    void DrawBase();
    Image RemoteImage() const;
    void DrawWork(int sparkX);
    void PlayReturnRun(bool answered);

    std::array<QPixmap, 7> m_images;
    int m_width = -1;           // -1 until first measured
    int m_state = kPingUnknown;
    int m_stepCounter = 0;
    QPixmap m_base;             // the picture without the spark
    QPixmap m_work;             // the base with the spark on it
    bool m_showWork = false;
    QTimer* m_timer;
};

}  // namespace corvane
