#pragma once
// Model timers on the window's event loop: each is a QTimer of this object.
#include <QObject>
#include <map>
#include "model/Timers.h"

class QTimer;

namespace corvane {

class QtTimers final : public QObject, public TimerService {
    Q_OBJECT
public:
    explicit QtTimers(QObject* parent = nullptr) : QObject(parent) {}
    int Start(int periodMs, std::function<void()> tick) override;
    void Stop(int id) override;

private:
    std::map<int, QTimer*> m_timers;
    int m_nextId = 1;
};

} // namespace corvane
