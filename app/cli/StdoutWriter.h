#pragma once
// Standard output for the command line, written by a thread of its own: a
// reader that stalls holds up that thread only, never the loop that answers
// workers and Ctrl+C. Carriage returns are left out (plain line feeds).
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace corvane {

class StdoutWriter final {
public:
    explicit StdoutWriter(int fd = 1);
    ~StdoutWriter();   // writes what is queued, then ends the thread

    void Write(std::string_view text);
    // Waits until everything queued so far is written (or the output is gone).
    void Drain();

private:
    void Run();

    int m_fd;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_queue;
    bool m_writing = false;
    bool m_closing = false;
    bool m_broken = false;
    std::thread m_thread;
};

} // namespace corvane
