#include "AsyncTee.h"

#include <algorithm>

namespace corvane {
namespace {

// How often a waiting pusher looks at its give-up condition, which may change
// without anyone to notify it (a flag a signal handler sets).
constexpr auto kGiveUpPoll = std::chrono::milliseconds(50);

} // namespace

AsyncTee::AsyncTee(Sink sink, size_t capacity, GiveUp giveUp)
    : m_sink(std::move(sink)), m_capacity(capacity), m_giveUp(std::move(giveUp)), m_thread([this] { Run(); })
{
}

AsyncTee::~AsyncTee()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void AsyncTee::Push(std::string_view text)
{
    WaitForRoom(text.size());
    Offer(text);
}

bool AsyncTee::WaitForRoom(size_t size)
{
    std::unique_lock lock(m_mutex);
    while (!Fits(size)) {
        if (GivenUp())
            return false;
        m_delivered.wait_for(lock, kGiveUpPoll);
    }
    return true;
}

void AsyncTee::Offer(std::string_view text)
{
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        if (!Fits(text.size()) && GivenUp()) {
            m_lost = true;
            return;
        }
        // The thread waits for a first text, or for a batch to fill up.
        wake = m_queued.empty() || (m_queued.size() < kGatherBytes && m_queued.size() + text.size() >= kGatherBytes);
        m_queued.append(text);
        ++m_pushedCount;
    }
    if (wake)
        m_wake.notify_one();
}

bool AsyncTee::WaitDelivered(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    const uint64_t target = m_pushedCount;
    if (m_takenCount < target) {
        m_flushWanted = true;
        m_wake.notify_one();
    }
    auto until = std::chrono::steady_clock::now() + limit;
    bool graceSet = false;
    while (m_deliveredCount < target) {
        const auto now = std::chrono::steady_clock::now();
        if (!graceSet && GivenUp()) {
            until = std::min(until, now + kGraceAfterGiveUp);
            graceSet = true;
        }
        if (now >= until)
            return false;
        m_delivered.wait_until(lock, std::min(until, now + kGiveUpPoll));
    }
    return true;
}

bool AsyncTee::Lost() const
{
    std::lock_guard lock(m_mutex);
    return m_lost;
}

void AsyncTee::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopping || !m_queued.empty(); });
        if (m_queued.empty())
            return;   // stopping, and nothing is left to deliver
        m_wake.wait_for(lock, kGatherWait,
                        [&] { return m_stopping || m_flushWanted || m_queued.size() >= kGatherBytes; });
        std::string batch;
        batch.swap(m_queued);
        const uint64_t taken = m_pushedCount;
        m_takenCount = taken;
        m_flushWanted = false;
        m_delivered.notify_all();   // room for pushers again
        lock.unlock();
        m_sink(batch);
        lock.lock();
        m_deliveredCount = taken;
        m_delivered.notify_all();
    }
}

} // namespace corvane
