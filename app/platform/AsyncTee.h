#pragma once
// Hands texts to a sink on a thread of its own, in the order they were
// pushed. A sink that blocks (a reader of standard output that stalls) holds
// up nobody but itself until the queue is full; then a pusher waits for room,
// so a fast producer and a stalled reader never pile up more than the
// capacity. That wait ends when `giveUp` turns true (the job was asked to
// stop, the reader has gone): from then on what does not fit is dropped and
// counted as lost, never silently. Texts that come in quick succession are
// gathered for a moment and handed over together: a walk printing thousands
// of lines costs the sink a write per batch, not one per line.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace corvane {

// A MiB: plenty for any burst a reader that keeps up takes at once; the
// queues of a run (the job's, standard output's) hold a few MiB together.
constexpr size_t kTeeCapacity = size_t(1) << 20;

class AsyncTee final {
public:
    using Sink = std::function<void(std::string_view text)>;
    using GiveUp = std::function<bool()>;

    explicit AsyncTee(Sink sink, size_t capacity = kTeeCapacity, GiveUp giveUp = {});
    // Delivers everything still queued, then ends the thread.
    ~AsyncTee();
    AsyncTee(const AsyncTee&) = delete;
    AsyncTee& operator=(const AsyncTee&) = delete;

    // WaitForRoom, then Offer.
    void Push(std::string_view text);
    // Waits until `size` more bytes fit (an empty queue takes any text), or
    // until the waits are given up: false then.
    bool WaitForRoom(size_t size);
    // Queues the text without waiting; once the waits are given up, a text
    // that does not fit is dropped and counted as lost.
    void Offer(std::string_view text);
    // Waits until everything pushed before this call has reached the sink;
    // false when the time ran out first. Once the waits are given up, it
    // waits at most kGraceAfterGiveUp more.
    bool WaitDelivered(std::chrono::milliseconds limit);
    // True once a text was dropped.
    bool Lost() const;

    static constexpr std::chrono::milliseconds kGraceAfterGiveUp{250};
    // How long the first text of a batch waits for others, and how much a
    // batch gathers before it goes at once.
    static constexpr std::chrono::milliseconds kGatherWait{2};
    static constexpr size_t kGatherBytes = 64 * 1024;

private:
    void Run();
    bool Fits(size_t size) const { return m_queued.empty() || m_queued.size() + size <= m_capacity; }
    bool GivenUp() const { return m_giveUp && m_giveUp(); }

    Sink m_sink;
    const size_t m_capacity;
    GiveUp m_giveUp;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_delivered;   // also: room was made
    std::string m_queued;           // the texts not yet taken, in order
    uint64_t m_pushedCount = 0;
    uint64_t m_takenCount = 0;
    uint64_t m_deliveredCount = 0;
    bool m_lost = false;
    bool m_flushWanted = false;   // someone waits for delivery: no gathering
    bool m_stopping = false;
    std::thread m_thread;   // last: starts once everything above exists
};

} // namespace corvane
