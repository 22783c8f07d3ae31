#include "Timers.h"

#include <algorithm>
#include <vector>

namespace corvane {

int ManualTimers::Start(int periodMs, std::function<void()> tick)
{
    const auto period = std::chrono::milliseconds(std::max(periodMs, 1));
    const int id = m_nextId++;
    m_timers[id] = Timer{period, Now() + period, std::move(tick)};
    return id;
}

void ManualTimers::Stop(int id) { m_timers.erase(id); }

void ManualTimers::RunDue(Clock::time_point now)
{
    // Ids first: a tick may start or stop timers, its own among them.
    std::vector<int> due;
    for (const auto& [id, timer] : m_timers)
        if (timer.due <= now)
            due.push_back(id);
    for (int id : due) {
        auto it = m_timers.find(id);
        if (it == m_timers.end())
            continue;
        // A loop that fell behind fires once and catches up, as window timers do.
        it->second.due = std::max(it->second.due + it->second.period, now + std::chrono::milliseconds(1));
        auto tick = it->second.tick;   // the handler may stop this timer
        tick();
    }
}

ManualTimers::Clock::time_point ManualTimers::NextDue() const
{
    auto next = Clock::time_point::max();
    for (const auto& [id, timer] : m_timers)
        next = std::min(next, timer.due);
    return next;
}

void FakeTimers::Advance(std::chrono::milliseconds by)
{
    const auto end = m_now + by;
    // Step from due time to due time so every period's tick is seen, in order.
    for (int guard = 0; guard < 10'000'000; ++guard) {
        const auto next = NextDue();
        if (next > end)
            break;
        m_now = std::max(m_now, next);
        RunDue(m_now);
    }
    m_now = end;
}

} // namespace corvane
