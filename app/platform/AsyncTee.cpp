#include "AsyncTee.h"

namespace corvane {

AsyncTee::AsyncTee(Sink sink) : m_sink(std::move(sink)), m_thread([this] { Run(); }) {}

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
    {
        std::lock_guard lock(m_mutex);
        m_queue.emplace_back(text);
        ++m_pushedCount;
    }
    m_wake.notify_one();
}

bool AsyncTee::WaitDelivered(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    const uint64_t target = m_pushedCount;
    return m_delivered.wait_for(lock, limit, [&] { return m_deliveredCount >= target; });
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
        const size_t count = m_queue.size();
        for (const std::string& text : m_queue)
            batch += text;
        m_queue.clear();
        lock.unlock();
        m_sink(batch);
        lock.lock();
        m_deliveredCount += count;
        m_delivered.notify_all();
    }
}

} // namespace corvane
