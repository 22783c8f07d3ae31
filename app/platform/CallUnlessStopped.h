#pragma once
// Blocking calls that cannot be interrupted (name lookups) run on a thread of
// their own while the job waits for them with an eye on its run state.
#include <functional>
#include "Worker.h"

namespace corvane {

// Runs `call` on a separate thread and waits for it, checking `state` at least
// every 100 ms. False when a stop came first: the call then finishes on its
// own, so `call` must own what it writes (capture a shared_ptr to the result).
bool CallUnlessStopped(std::function<void()> call, const RunStatePtr& state);

} // namespace corvane
