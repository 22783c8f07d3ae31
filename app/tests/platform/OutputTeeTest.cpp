// The tee of an output buffer (--print): in the order of the appends, and a
// tee that blocks (a stalled reader of standard output) blocks nobody else.
#include <gtest/gtest.h>

#include <chrono>
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/AsyncTee.h"
#include "platform/Output.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

// Long enough that only a thread that is stuck misses it.
constexpr auto kStuck = 10s;

// A tee that holds every call until it is released.
class StalledReader final {
public:
    OutputBuffer::Tee Tee()
    {
        return [this](std::string_view text) {
            std::unique_lock lock(m_mutex);
            m_entered = true;
            m_changed.notify_all();
            m_changed.wait(lock, [&] { return m_released; });
            m_got += text;
        };
    }
    bool WaitEntered()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kStuck, [&] { return m_entered; });
    }
    void Release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    std::string Got()
    {
        std::lock_guard lock(m_mutex);
        return m_got;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_released = false;
    std::string m_got;
};

template <typename T>
bool Finishes(std::future<T>& f)
{
    return f.wait_for(kStuck) == std::future_status::ready;
}

TEST(OutputBufferTee, ATeeThatBlocksHoldsUpNoAppenderAndNoReader)
{
    StalledReader reader;
    auto buffer = std::make_shared<OutputBuffer>();
    buffer->SetTee(reader.Tee());
    auto firstAppend = std::async(std::launch::async, [&] { buffer->AppendRaw("one\r\n"); });
    ASSERT_TRUE(reader.WaitEntered());
    auto text = std::async(std::launch::async, [&] { return buffer->Text(); });
    auto changes = std::async(std::launch::async, [&] { return buffer->TakeChanges(); });
    auto secondAppend = std::async(std::launch::async, [&] { buffer->AppendRaw("two\r\n"); });
    const bool appendsDone = Finishes(firstAppend) && Finishes(secondAppend);
    const bool readersDone = Finishes(text) && Finishes(changes);
    reader.Release();   // lets a buggy buffer finish too, so the test ends
    EXPECT_TRUE(appendsDone) << "an append waited for the stalled tee";
    ASSERT_TRUE(readersDone) << "a reader of the buffer waited for the stalled tee";
    EXPECT_EQ(text.get().substr(0, 5), "one\r\n");
    EXPECT_FALSE(changes.get().text.empty());
    EXPECT_TRUE(buffer->FlushTee(kStuck));
    EXPECT_EQ(reader.Got(), "one\r\ntwo\r\n");
}

TEST(OutputBufferTee, KeepsTheOrderOfAppendsFromManyThreads)
{
    std::mutex mutex;
    std::string teed;
    OutputBuffer buffer;
    buffer.SetTee([&](std::string_view text) {
        std::lock_guard lock(mutex);
        teed += text;
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w)
        writers.emplace_back([&buffer, w] {
            for (int i = 0; i < 200; ++i)
                buffer.AppendRaw("w" + std::to_string(w) + " line " + std::to_string(i) + "\r\n");
        });
    for (auto& t : writers)
        t.join();
    ASSERT_TRUE(buffer.FlushTee(kStuck));
    const std::string text = buffer.Text();
    ASSERT_LT(text.size(), kOutputCap) << "the whole run must fit for this comparison";
    std::lock_guard lock(mutex);
    EXPECT_EQ(teed, text) << "the tee saw the appends in another order than the buffer";
}

TEST(OutputBufferTee, QueuedTextStillReachesTheTeeAtTheEnd)
{
    std::string first, second;
    {
        OutputBuffer buffer;
        buffer.SetTee([&](std::string_view text) {
            std::this_thread::sleep_for(1ms);   // a slow reader: appends pile up
            first += text;
        });
        for (int i = 0; i < 50; ++i)
            buffer.AppendRaw("a");
        // A new tee starts after the old one had everything.
        buffer.SetTee([&](std::string_view text) { second += text; });
        EXPECT_EQ(first, std::string(50, 'a'));
        for (int i = 0; i < 50; ++i)
            buffer.AppendRaw("b");
    }   // the end of the buffer delivers what is still queued
    EXPECT_EQ(second, std::string(50, 'b'));
}

// Texts are gathered into batches (a first one waits for more, a full one goes
// at once); whatever the sizes, every text arrives once and in order, and a
// wait for delivery ends with everything pushed before it delivered.
TEST(AsyncTeeBatches, EveryTextOnceAndInOrderWhateverTheBatchSizes)
{
    std::mutex mutex;
    std::string got;
    std::string pushed;
    AsyncTee tee([&](std::string_view text) {
        std::lock_guard lock(mutex);
        got += text;
    });
    const size_t sizes[] = {1, 7, AsyncTee::kGatherBytes - 8, 9, AsyncTee::kGatherBytes, 3, 2 * AsyncTee::kGatherBytes, 1};
    char fill = 'a';
    for (size_t size : sizes) {
        const std::string text(size, fill++);
        pushed += text;
        tee.Push(text);
        if (size == 9) {   // a wait in the middle of a gathering batch
            EXPECT_TRUE(tee.WaitDelivered(kStuck));
            std::lock_guard lock(mutex);
            EXPECT_EQ(got, pushed);
        }
    }
    EXPECT_TRUE(tee.WaitDelivered(kStuck));
    std::lock_guard lock(mutex);
    EXPECT_EQ(got, pushed);
}

// A tee that stalls holds a few MiB: then the appender waits for room, and
// once the waits are given up (Stop, Ctrl+C) what does not fit is dropped and
// said to be lost.
TEST(OutputBufferTee, AStalledTeeHoldsAFewMiBThenTheAppenderWaitsUntilItGivesUp)
{
    StalledReader reader;
    std::atomic<bool> giveUp{false};
    std::atomic<size_t> appended{0};
    auto buffer = std::make_shared<OutputBuffer>();
    buffer->SetTee(reader.Tee(), [&] { return giveUp.load(); });
    constexpr size_t kPiece = 4096;
    constexpr size_t kTotal = 16 * kTeeCapacity;
    auto appender = std::async(std::launch::async, [&] {
        const std::string piece(kPiece, 'x');
        for (size_t n = 0; n < kTotal; n += kPiece) {
            buffer->AppendRaw(piece);
            appended += kPiece;
        }
    });
    ASSERT_TRUE(reader.WaitEntered());
    // The appender fills what the tee holds, then waits.
    for (auto until = std::chrono::steady_clock::now() + 2s;
         appended < kTeeCapacity && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(300ms);
    const size_t held = appended;
    EXPECT_LE(held, 2 * kTeeCapacity + kPiece) << "the queue grew past its bound";
    EXPECT_FALSE(buffer->TeeLost());
    giveUp = true;
    const bool done = Finishes(appender);
    reader.Release();
    ASSERT_TRUE(done) << "the appender still waits after the waits were given up";
    EXPECT_TRUE(buffer->TeeLost()) << "dropped text is never dropped silently";
    EXPECT_LT(reader.Got().size(), kTotal);
}

} // namespace
} // namespace corvane
