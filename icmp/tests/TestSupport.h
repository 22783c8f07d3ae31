#pragma once
// What the ICMP tests share: a window that records the page messages a
// worker sends, an output pane to read back, the namespaced test network.
#include <netinet/in.h>
#include <sys/types.h>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>
#include "EchoTypes.h"
#include "OwnNetns.h"
#include "platform/Output.h"

namespace corvane::test {

// One page message as the page saw it, with what its pointers held then.
struct Recorded {
    unsigned msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    int32_t status = 0;        // WM_TOOL_RESULT: the job's status; WM_TOOL_STEP: the reply's
    uint32_t roundTrip = 0;
    std::string address;       // WM_TOOL_STEP reply address
    std::string name;          // WM_TOOL_STEP: the router's name, when names are resolved
    std::string text;          // WM_SETTEXT
    int dataSize = 0;          // WM_TOOL_RESULT: the job's data size
};

class RecordingWindow final {
public:
    // `pingJobs`: WPARAM of STEP/RESULT is an EchoJob (Ping); else a TraceHopNotice (TraceRoute).
    explicit RecordingWindow(bool pingJobs);
    ~RecordingWindow();
    WindowHandle Handle() const { return m_handle; }
    std::vector<Recorded> Messages() const;
    std::vector<Recorded> Of(unsigned msg) const;
    std::vector<std::string> Texts() const;

private:
    LRESULT Handle(unsigned msg, WPARAM w, LPARAM l);
    bool m_pingJobs;
    WindowHandle m_handle = 0;
    mutable std::mutex m_lock;
    std::vector<Recorded> m_messages;
};

class CapturedOutput final {
public:
    CapturedOutput();
    ~CapturedOutput();
    WindowHandle Handle() const { return m_handle; }
    std::string Text() const { return m_buffer->Text(); }
    std::vector<std::string> Lines() const;   // split at CR LF
    void Clear() { m_buffer->Clear(); }

private:
    std::shared_ptr<OutputBuffer> m_buffer = std::make_shared<OutputBuffer>();
    WindowHandle m_handle = 0;
};

// Waits (bounded) until the run state is idle again and no worker thread runs.
bool WaitIdle(const RunStatePtr& state, std::chrono::seconds limit = std::chrono::seconds(60));

bool IsRoot();

// The namespaced test network that tests/peers/icmpnet/start built, if any.
struct TestNet {
    std::map<std::string, std::string> values;
    std::string operator[](const std::string& key) const;
};
std::optional<TestNet> LoadTestNet();

// Moves the calling thread into a network namespace for its lifetime (and
// threads it starts inherit it).
class NetnsGuard final {
public:
    explicit NetnsGuard(const std::string& name);
    ~NetnsGuard();
    bool Ok() const { return m_ok; }

private:
    int m_original = -1;
    bool m_ok = false;
};

in_addr Address(const std::string& dotted);

// Runs a command line through the shell; returns its exit status and output.
int RunCommand(const std::string& command, std::string& output);

// The privilege lines of /proc/<pid>/status (CapInh, CapPrm, CapEff, CapBnd,
// CapAmb, NoNewPrivs), by name; empty when the process is gone.
std::map<std::string, std::string> PrivilegeStatus(pid_t pid);

} // namespace corvane::test
