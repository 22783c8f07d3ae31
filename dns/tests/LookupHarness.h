#pragma once
// Runs resolver jobs in tests: an output pane whose every append is kept
// (the pane itself keeps only its last 28000 characters) and a page window
// that records the notices it gets.
#include <mutex>
#include <string>
#include <vector>
#include "DnsResolver.h"
#include "platform/Output.h"

namespace corvane::test {

class LookupHarness final {
public:
    LookupHarness();
    ~LookupHarness();
    LookupHarness(const LookupHarness&) = delete;
    LookupHarness& operator=(const LookupHarness&) = delete;

    LookupJob Job(const std::string& server, const std::string& name, int type, bool verbose = false,
                  uint16_t port = kDnsPort) const;
    // Runs the job on this thread and returns everything it printed.
    std::string Run(const LookupJob& job);
    // Waits (at most `ms`) for a job started on a worker to end: run state
    // idle and its last notice (WM_TOOL_STATE) handled.
    bool WaitIdle(int ms) const;

    std::string Text() const;
    // The notices (message, wParam) in the order they came.
    std::vector<std::pair<unsigned, WPARAM>> Notices() const;
    // The run state as each notice found it.
    std::vector<int> StatesAtNotices() const;
    const RunStatePtr& State() const { return m_state; }

private:
    bool Ended() const;
    mutable std::mutex m_mutex;
    std::string m_text;
    std::vector<std::pair<unsigned, WPARAM>> m_notices;
    std::vector<int> m_statesAtNotices;
    std::shared_ptr<OutputBuffer> m_buffer = std::make_shared<OutputBuffer>();
    WindowHandle m_pane = 0;
    WindowHandle m_page = 0;
    RunStatePtr m_state = MakeRunState();
};

} // namespace corvane::test
