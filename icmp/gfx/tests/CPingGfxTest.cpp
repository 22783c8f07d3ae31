#include "gfx/CPingGfx.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QTest>
#include <QTimer>
#include <vector>

#include "TilePixels.h"

namespace corvane {
namespace {

using test::Layer;

const QColor kFace(0xd4, 0xd0, 0xc8);

// Counts the paints that happen while a call runs (repaint() paints at once,
// update() only later).
class PaintCounter final : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

class PingGfxFixture : public testing::Test {
protected:
    void SetUp() override {
        QPalette pal = gfx.palette();
        pal.setColor(QPalette::Window, kFace);
        pal.setColor(QPalette::Button, kFace);
        gfx.setPalette(pal);
        gfx.resize(gfx.sizeHint());
        gfx.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&gfx));
    }
    QTimer* Timer() { return gfx.findChild<QTimer*>(QStringLiteral("sparkTimer")); }
    std::vector<Layer> Base(const char* remote) {
        return {{"ping_cable_left"}, {"ping_computer"}, {"ping_cable_middle", {26, 0}},
                {"ping_cable_right", {52, 0}}, {remote, {52, 0}}};
    }
    std::string Compare(std::vector<Layer> layers) {
        return test::CompareRegion(gfx.grab().toImage(), {0, 0},
                                   test::Compose({78, 31}, kFace, layers));
    }

    CPingGfx gfx;
};

TEST_F(PingGfxFixture, RemoteIconFollowsTheOutcome) {
    EXPECT_EQ(gfx.State(), kPingUnknown);
    EXPECT_EQ(Compare(Base("ping_unknown")), "") << "before any echo";

    const struct {
        const char* what;
        void (CPingGfx::*call)(bool);
        bool answered;
        int state;
        const char* remote;
    } cases[] = {
        {"failed echo", &CPingGfx::EndProbe, false, kPingFailed, "ping_failed"},
        {"answered echo", &CPingGfx::EndProbe, true, kPingAnswered, "ping_computer"},
        {"job ends after a failure", &CPingGfx::Finish, false, kPingFailed, "ping_failed"},
        {"job ends after an answer", &CPingGfx::Finish, true, kPingAnswered, "ping_computer"},
    };
    for (const auto& c : cases) {
        gfx.BeginProbe(100);
        (gfx.*c.call)(c.answered);
        EXPECT_EQ(gfx.State(), c.state) << c.what;
        EXPECT_FALSE(gfx.ProbeRunning()) << c.what;
        EXPECT_EQ(Compare(Base(c.remote)), "") << c.what;
    }
    gfx.Reset();
    EXPECT_EQ(gfx.State(), kPingUnknown);
    EXPECT_EQ(Compare(Base("ping_unknown")), "") << "after reset";
}

TEST_F(PingGfxFixture, SparkPaceFromTheRoundTripOrTheLastFailure) {
    QTimer* timer = Timer();
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive()) << "no timer before the first echo";

    gfx.BeginProbe(210);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 10);
    gfx.EndProbe(false);
    EXPECT_FALSE(timer->isActive());

    gfx.BeginProbe(210);
    EXPECT_EQ(timer->interval(), 100) << "after a failed echo";
    gfx.EndProbe(true);

    gfx.BeginProbe(99);
    EXPECT_EQ(timer->interval(), 5);
    gfx.Reset();
    EXPECT_TRUE(timer->isActive()) << "a reset does not call back the echo that is out";
    gfx.Finish(true);
    EXPECT_FALSE(timer->isActive()) << "the job ended";
}

TEST_F(PingGfxFixture, SparkRunsAlongTheCable) {
    gfx.BeginProbe(210);
    for (int tick = 0; tick < 3; ++tick)
        gfx.SparkTick();
    std::vector<Layer> frame = Base("ping_unknown");
    frame.push_back({"ping_spark", {17, 3}});
    EXPECT_EQ(Compare(frame), "") << "third step: 13 + 2 * 2";

    gfx.EndProbe(true);
    EXPECT_EQ(Compare(Base("ping_computer")), "") << "the spark is gone once answered";
}

TEST_F(PingGfxFixture, OnlyAnAnswerRunsBack) {
    PaintCounter counter;
    gfx.installEventFilter(&counter);
    gfx.BeginProbe(210);
    gfx.SparkTick();
    gfx.EndProbe(false);
    EXPECT_EQ(counter.paints, 0) << "a failed echo shows the crossed-out host without a run";

    gfx.BeginProbe(210);
    for (int tick = 0; tick < 30; ++tick)
        gfx.SparkTick();
    gfx.EndProbe(true);
    EXPECT_EQ(counter.paints, 12) << "one frame per 4 pixels back from the host";
    gfx.removeEventFilter(&counter);
}

}  // namespace
}  // namespace corvane
