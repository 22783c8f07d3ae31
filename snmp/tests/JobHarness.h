#pragma once
// Runs the SNMP worker alone: a page window that records the worker's
// notices, an output pane, and a bounded wait for the job's end. Page
// messages run on the worker's thread (no window thread here).
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include "SnmpJob.h"
#include "platform/Output.h"

namespace corvane::test {

class JobHarness final {
public:
    JobHarness()
    {
        m_page = RegisterWindow([this](unsigned msg, WPARAM w, LPARAM l) -> LRESULT {
            std::lock_guard lock(m_mutex);
            if (msg == WM_SNMP_WHAT)
                m_what = *reinterpret_cast<const std::string*>(l);
            else if (msg == WM_TOOL_JOB && w == kJobEnded)
                m_result = int(l);
            return 0;
        });
        m_output = RegisterOutputPane(m_buffer, [] {});
    }
    ~JobHarness()
    {
        UnregisterWindow(m_page);
        UnregisterOutputPane(m_output);
    }

    SnmpJob Job(const std::string& host, const std::string& what, int how, uint16_t port = kSnmpPort)
    {
        SnmpJob job;
        job.page = m_page;
        job.output = m_output;
        job.what = job.objectId = what;
        job.community = "public";
        job.host = host;
        job.walk = how == 2;
        job.getNext = how != 0;
        job.port = port;
        job.runState = runState;
        job.socket = socket;
        job.names = std::make_shared<const SnmpNameTable>(
            std::map<std::string, std::string, std::less<>>(names.begin(), names.end()),
            std::map<std::string, std::string, std::less<>>());
        return job;
    }
    bool Start(SnmpJob job) { return StartSnmpJob(std::move(job)); }
    // Waits (bounded) for the worker's end; false when it did not end.
    bool WaitEnded(std::chrono::milliseconds limit = std::chrono::seconds(15))
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (runState->load() != kRunIdle && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return runState->load() == kRunIdle;
    }
    std::string Run(SnmpJob job)
    {
        if (!Start(std::move(job)) || !WaitEnded())
            return "(did not end)";
        return Text();
    }
    std::string Text() const { return m_buffer->Text(); }
    std::string What()
    {
        std::lock_guard lock(m_mutex);
        return m_what;
    }
    int Result()
    {
        std::lock_guard lock(m_mutex);
        return m_result;
    }

    RunStatePtr runState = MakeRunState();
    JobSocketPtr socket = MakeJobSocket();
    std::map<std::string, std::string> names;   // "SNMP\Obj", copied into each Job()

private:
    std::mutex m_mutex;
    std::string m_what;
    int m_result = -1;
    std::shared_ptr<OutputBuffer> m_buffer = std::make_shared<OutputBuffer>();
    WindowHandle m_page = 0;
    WindowHandle m_output = 0;
};

// KEY=VALUE lines of the snmp peer's env file (empty when the agent is not up).
inline std::map<std::string, std::string> PeerEnv()
{
    std::map<std::string, std::string> env;
    const char* dir = std::getenv("CORVANE_PEERS_DIR");
    std::ifstream in(std::string(dir ? dir : "") + "/snmp/env");
    for (std::string line; std::getline(in, line);)
        if (const size_t eq = line.find('='); eq != std::string::npos)
            env[line.substr(0, eq)] = line.substr(eq + 1);
    return env;
}

} // namespace corvane::test
