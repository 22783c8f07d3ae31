#include "LoopDispatcher.h"

#include <algorithm>

namespace corvane {

LoopDispatcher::LoopDispatcher() { Install(); }

LoopDispatcher::~LoopDispatcher() { Retire(); }

bool LoopDispatcher::OnUiThread() const { return std::this_thread::get_id() == m_thread; }

void LoopDispatcher::RunFor(std::chrono::milliseconds wait)
{
    const auto now = std::chrono::steady_clock::now();
    for (auto& work : TakeAll(std::min(now + wait, std::max(now, m_timers.NextDue()))))
        work();
    m_timers.RunDue(std::chrono::steady_clock::now());
}

} // namespace corvane
