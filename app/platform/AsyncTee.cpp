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
    {
        std::lock_guard lock(m_mutex);
        if (!Fits(text.size()) && GivenUp()) {
            m_lost = true;
            return;
        }
        m_queue.emplace_back(text);
        m_queuedBytes += text.size();
        ++m_pushedCount;
    }
    m_wake.notify_one();
}

bool AsyncTee::WaitDelivered(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    const uint64_t target = m_pushedCount;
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
        m_wake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty())
            return;   // stopping, and nothing is left to deliver
        // Whatever piled up while the sink was busy goes out as one text.
        std::string batch;
        batch.reserve(m_queuedBytes);
        const size_t count = m_queue.size();
        for (const std::string& text : m_queue)
            batch += text;
        m_queue.clear();
        m_queuedBytes = 0;
        m_delivered.notify_all();   // room for pushers again
        lock.unlock();
        m_sink(batch);
        lock.lock();
        m_deliveredCount += count;
        m_delivered.notify_all();
    }
}

} // namespace corvane
