#pragma once
// Job threads and the run state they share with their page.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace corvane {

// 1 idle, 0 busy, 2 stop requested. Shared by the page and its worker so that
// a page that closes early never leaves the worker a dangling pointer.
using RunState = std::atomic<int>;
using RunStatePtr = std::shared_ptr<RunState>;
constexpr int kRunIdle = 1;
constexpr int kRunBusy = 0;
constexpr int kRunStop = 2;

inline RunStatePtr MakeRunState(int initial = kRunIdle) { return std::make_shared<RunState>(initial); }
inline bool StopRequested(const RunStatePtr& s) { return s && s->load() != kRunBusy; }

// A caller's own "stop now" for work that runs beside a page's job (the Time
// monitor's periodic queries run while the page is idle).
using StopFlagPtr = std::shared_ptr<std::atomic<bool>>;
inline StopFlagPtr MakeStopFlag() { return std::make_shared<std::atomic<bool>>(false); }
inline bool StopRequested(const StopFlagPtr& f) { return f && f->load(); }

// Starts fn on a detached thread that the program waits for at exit. False
// when the thread cannot be created.
bool StartWorker(std::function<void()> fn);
int RunningWorkers();
// Waits until no worker runs or the time is up, calling pump between checks
// (the UI thread passes its event processing so workers' sends can complete).
bool WaitForWorkers(std::chrono::milliseconds limit, const std::function<void()>& pump);

// Sleeps `seconds` in one-second steps, checking the run state after each.
// False when a stop was requested.
bool SleepUnlessStopped(int seconds, const RunStatePtr& state);

} // namespace corvane
