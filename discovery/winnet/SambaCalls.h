#pragma once
// Samba's client libraries (libsmbclient, libnetapi) share process-wide
// state (the loaded configuration, talloc stack frames) and cannot be
// interrupted. Every call into them goes through RunSambaCall: it runs on a
// thread of its own, one at a time across the process, while the job waits
// for it with a look at its run state every 100 ms. A call left behind by a
// Stop finishes by itself (within Samba's own time-outs) and whatever it
// returns is dropped, so `call` must own what it touches.
#include <functional>
#include <memory>
#include <mutex>
#include "platform/Worker.h"

namespace corvane {

// False when a stop came first (or no thread could be started).
bool RunSambaCall(std::function<void()> call, const RunStatePtr& runState);

// Holds the Samba lock for its scope: what frees a Samba object takes it
// too, so it must never run inside a call.
class SambaLocked final {
public:
    SambaLocked();

private:
    std::lock_guard<std::mutex> m_lock;
};

// Drops the caller's reference on a thread of its own, so a job never waits
// for the Samba lock to free an object.
void ReleaseInBackground(std::shared_ptr<void> object);

} // namespace corvane
