#pragma once
// Hands texts to a sink on a thread of its own, in the order they were
// pushed. Pushing never waits for the sink, so a sink that blocks (a reader
// of standard output that stalls) holds up nobody but itself.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace corvane {

class AsyncTee final {
public:
    using Sink = std::function<void(std::string_view text)>;

    explicit AsyncTee(Sink sink);
    // Delivers everything still queued, then ends the thread.
    ~AsyncTee();
    AsyncTee(const AsyncTee&) = delete;
    AsyncTee& operator=(const AsyncTee&) = delete;

    void Push(std::string_view text);
    // Waits until everything pushed before this call has reached the sink;
    // false when the time ran out first.
    bool WaitDelivered(std::chrono::milliseconds limit);

private:
    void Run();

    Sink m_sink;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_delivered;
    std::deque<std::string> m_queue;
    uint64_t m_pushedCount = 0;
    uint64_t m_deliveredCount = 0;
    bool m_stopping = false;
    std::thread m_thread;   // last: starts once everything above exists
};

} // namespace corvane
