#pragma once
// Page messages wait in a queue until the UI thread takes them. The window's
// loop and the command line's loop share this; they differ only in how the
// UI thread is woken. Retiring the dispatcher answers every sender still
// waiting, so a worker finishing late never blocks on a loop that has gone.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include "platform/PageMessages.h"

namespace corvane {

class QueuedDispatcher : public UiThreadDispatcher {
public:
    void RunAndWait(const std::function<void()>& fn) override;
    void Post(std::function<void()> fn) override;

protected:
    using Work = std::function<void()>;
    // Installs this dispatcher; call from the derived constructor.
    void Install();
    // Drops what is queued, answers every waiting sender, and uninstalls;
    // call first in the derived destructor. Later sends are dropped.
    void Retire();
    // Called on the sender's thread after an item is queued.
    virtual void Wake() {}
    // Takes the next item, if any.
    bool TakeOne(Work& work);
    // Takes all that is queued, waiting until `until` for the first item.
    std::deque<Work> TakeAll(std::chrono::steady_clock::time_point until);

private:
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_answered;
    std::deque<Work> m_queue;
    std::atomic<bool> m_hasWork{false};   // m_queue is not empty (read without the lock)
    bool m_retired = false;
};

} // namespace corvane
