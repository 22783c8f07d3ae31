#include "QtTimers.h"

#include <QTimer>

namespace corvane {

int QtTimers::Start(int periodMs, std::function<void()> tick)
{
    const int id = m_nextId++;
    auto* timer = new QTimer(this);
    timer->setInterval(std::max(periodMs, 1));
    connect(timer, &QTimer::timeout, this, [tick = std::move(tick)] { tick(); });
    timer->start();
    m_timers[id] = timer;
    return id;
}

void QtTimers::Stop(int id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    it->second->stop();
    it->second->deleteLater();   // a tick in progress may be this timer's own
    m_timers.erase(it);
}

} // namespace corvane
