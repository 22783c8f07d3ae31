#pragma once
// The small spinner a page shows while its job runs.
#include <QTimer>
#include <QWidget>

namespace corvane {

class BusyIndicator final : public QWidget {
    Q_OBJECT
public:
    explicit BusyIndicator(QWidget* parent = nullptr);
    void Start();
    void Stop();
    bool Running() const { return m_timer.isActive(); }
    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QTimer m_timer;
    int m_frame = 0;
};

} // namespace corvane
