#include "LookupHarness.h"

#include <chrono>
#include <thread>

namespace corvane::test {

LookupHarness::LookupHarness()
{
    m_buffer->SetTee([this](std::string_view text) {
        std::lock_guard lock(m_mutex);
        m_text += text;
    });
    m_pane = RegisterOutputPane(m_buffer, {});
    m_page = RegisterWindow([this](unsigned msg, WPARAM w, LPARAM) -> LRESULT {
        std::lock_guard lock(m_mutex);
        m_notices.emplace_back(msg, w);
        m_statesAtNotices.push_back(m_state->load());
        return 0;
    });
}

LookupHarness::~LookupHarness()
{
    WaitIdle(20000);
    UnregisterWindow(m_page);
    UnregisterOutputPane(m_pane);
}

LookupJob LookupHarness::Job(const std::string& server, const std::string& name, int type, bool verbose,
                             uint16_t port) const
{
    LookupJob job;
    job.page = m_page;
    job.output = m_pane;
    job.server = server;
    job.name = name;
    job.type = type;
    job.verbose = verbose;
    job.runState = m_state;
    job.port = port;
    return job;
}

std::string LookupHarness::Run(const LookupJob& job)
{
    m_state->store(kRunBusy);
    RunLookupJob(job);
    return Text();
}

bool LookupHarness::Ended() const
{
    std::lock_guard lock(m_mutex);
    return m_state->load() == kRunIdle && (m_notices.empty() || m_notices.back().first == WM_TOOL_STATE);
}

bool LookupHarness::WaitIdle(int ms) const
{
    for (int waited = 0; waited < ms; waited += 10) {
        if (Ended())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Ended();
}

std::string LookupHarness::Text() const
{
    m_buffer->FlushTee();   // the tee runs on a thread of its own
    std::lock_guard lock(m_mutex);
    return m_text;
}

std::vector<std::pair<unsigned, WPARAM>> LookupHarness::Notices() const
{
    std::lock_guard lock(m_mutex);
    return m_notices;
}

std::vector<int> LookupHarness::StatesAtNotices() const
{
    std::lock_guard lock(m_mutex);
    return m_statesAtNotices;
}

} // namespace corvane::test
