#pragma once
// Standard output for the command line, written on a thread of its own
// (AsyncTee): a reader that stalls holds up that thread only, never the loop
// that answers workers and Ctrl+C, until a few MiB wait for it: then Write
// waits for room until `giveUp` turns true (Ctrl+C), and drops what does not
// fit from then on (Lost). Carriage returns are left out (plain line feeds);
// once the reader has gone or a write failed (Broken), what follows is dropped.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string_view>
#include "platform/AsyncTee.h"

namespace corvane {

class StdoutWriter final {
public:
    explicit StdoutWriter(int fd = 1, std::function<bool()> giveUp = {});
    ~StdoutWriter();   // waits for what is queued, unless abandoned

    void Write(std::string_view text);
    // Waits until everything written so far has gone out (or the reader is
    // gone), or `limit` passed: false then.
    bool Drain(std::chrono::milliseconds limit = std::chrono::hours(24));
    // Leaves to a reader that stalls what it never took: the writing thread
    // is let go (it ends with the process) instead of being waited for.
    void Abandon();
    // Writing has ended: the reader has gone (a broken pipe) or a write
    // failed otherwise (WriteError tells which).
    bool Broken() const { return *m_error != 0; }
    // The errno of the write that failed, 0 while writes succeed.
    int WriteError() const { return *m_error; }
    // Output was dropped: the reader went away, did not take it in time, or
    // the waits for room were given up.
    bool Lost() const;

private:
    std::shared_ptr<std::atomic<int>> m_error;
    std::shared_ptr<std::atomic<bool>> m_abandoned;
    std::unique_ptr<AsyncTee> m_tee;
};

} // namespace corvane
