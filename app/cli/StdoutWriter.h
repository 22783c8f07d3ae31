#pragma once
// Standard output for the command line, written on a thread of its own
// (AsyncTee): a reader that stalls holds up that thread only, never the loop
// that answers workers and Ctrl+C. Carriage returns are left out (plain line
// feeds); once the reader has gone, what follows is dropped.
#include <atomic>
#include <memory>
#include <string_view>
#include "platform/AsyncTee.h"

namespace corvane {

class StdoutWriter final {
public:
    explicit StdoutWriter(int fd = 1);

    void Write(std::string_view text);
    // Waits until everything written so far has gone out (or the reader is gone).
    void Drain();

private:
    void WriteAll(std::string_view text);

    int m_fd;
    std::atomic<bool> m_broken{false};
    AsyncTee m_tee;   // last: its thread uses the members above
};

} // namespace corvane
