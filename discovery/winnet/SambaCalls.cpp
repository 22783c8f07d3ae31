#include "SambaCalls.h"

#include <system_error>
#include <thread>
#include "platform/CallUnlessStopped.h"

namespace corvane {
namespace {

// Never destroyed: a call left behind may still hold it while the process exits.
std::mutex& SambaLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

} // namespace

// Samba keeps one talloc stack for the whole process (this libsmbclient has
// no thread hooks): calls one at a time keep it whole.
SambaLocked::SambaLocked() : m_lock(SambaLock()) {}

bool RunSambaCall(std::function<void()> call, const RunStatePtr& runState)
{
    // The call object (and what it owns) goes after the lock is released.
    return CallUnlessStopped([call = std::move(call), runState] {
        SambaLocked locked;
        if (!StopRequested(runState))   // a call queued behind one left behind
            call();
    }, runState);
}

void ReleaseInBackground(std::shared_ptr<void> object)
{
    if (!object)
        return;
    try {
        std::thread([object = std::move(object)] {}).detach();
    } catch (const std::system_error&) {
        // No thread: the caller drops it and may wait for the lock.
    }
}

} // namespace corvane
