#include "TestSupport.h"
#include "TraceWorker.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace corvane::test {

RecordingWindow::RecordingWindow(bool pingJobs) : m_pingJobs(pingJobs)
{
    m_handle = RegisterWindow([this](unsigned msg, WPARAM w, LPARAM l) { return Handle(msg, w, l); });
}

RecordingWindow::~RecordingWindow()
{
    UnregisterWindow(m_handle);
}

LRESULT RecordingWindow::Handle(unsigned msg, WPARAM w, LPARAM l)
{
    Recorded r;
    r.msg = msg;
    r.wParam = w;
    r.lParam = l;
    if (msg == WM_SETTEXT && l)
        r.text = reinterpret_cast<const char*>(l);
    if (m_pingJobs && w && msg == WM_TOOL_RESULT) {
        const auto* job = reinterpret_cast<const EchoJob*>(w);
        r.status = job->statusResult ? *job->statusResult : 0;
        r.roundTrip = job->roundTripResult ? *job->roundTripResult : 0;
        r.address = DottedAddress(job->target.sin_addr);
        r.dataSize = job->dataSize;
    }
    if (!m_pingJobs && w && msg == WM_TOOL_STEP) {
        const auto* notice = reinterpret_cast<const TraceHopNotice*>(w);
        const EchoReply* reply = notice->reply;
        r.name = notice->name;
        r.status = reply->status;
        r.roundTrip = reply->roundTrip;
        r.address = DottedAddress(reply->address);
    }
    std::lock_guard lock(m_lock);
    m_messages.push_back(r);
    return 1;
}

std::vector<Recorded> RecordingWindow::Messages() const
{
    std::lock_guard lock(m_lock);
    return m_messages;
}

std::vector<Recorded> RecordingWindow::Of(unsigned msg) const
{
    std::vector<Recorded> out;
    for (const auto& m : Messages())
        if (m.msg == msg)
            out.push_back(m);
    return out;
}

std::vector<std::string> RecordingWindow::Texts() const
{
    std::vector<std::string> out;
    for (const auto& m : Of(WM_SETTEXT))
        out.push_back(m.text);
    return out;
}

CapturedOutput::CapturedOutput()
{
    m_handle = RegisterOutputPane(m_buffer, [] {});
}

CapturedOutput::~CapturedOutput()
{
    UnregisterOutputPane(m_handle);
}

std::vector<std::string> CapturedOutput::Lines() const
{
    std::vector<std::string> lines;
    std::string text = Text();
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

bool WaitIdle(const RunStatePtr& state, std::chrono::seconds limit)
{
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (state->load() == kRunIdle)
            // The worker sets idle just before it ends; let its thread finish too.
            return WaitForWorkers(std::chrono::seconds(10), [] {});
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool IsRoot()
{
    return geteuid() == 0;
}

std::string TestNet::operator[](const std::string& key) const
{
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
}

std::optional<TestNet> LoadTestNet()
{
    // The build's own peers folder when the runner did not pass one.
    const char* dir = std::getenv("CORVANE_PEERS_DIR");
    if (!dir)
        dir = ICMP_TEST_PEERS_DIR;
    std::ifstream in(std::string(dir) + "/icmpnet/env");
    TestNet net;
    std::string line;
    while (std::getline(in, line)) {
        auto eq = line.find('=');
        if (eq != std::string::npos)
            net.values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    if (net.values.empty())
        return std::nullopt;
    return net;
}

NetnsGuard::NetnsGuard(const std::string& name)
{
    m_original = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    int target = open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    m_ok = m_original >= 0 && target >= 0 && setns(target, CLONE_NEWNET) == 0;
    if (target >= 0)
        close(target);
}

NetnsGuard::~NetnsGuard()
{
    if (m_original >= 0) {
        if (m_ok)
            setns(m_original, CLONE_NEWNET);
        close(m_original);
    }
}

in_addr Address(const std::string& dotted)
{
    in_addr a{};
    inet_pton(AF_INET, dotted.c_str(), &a);
    return a;
}

int RunCommand(const std::string& command, std::string& output)
{
    output.clear();
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        output.append(buf, n);
    int rc = pclose(p);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::map<std::string, std::string> PrivilegeStatus(pid_t pid)
{
    std::map<std::string, std::string> fields;
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        auto colon = line.find(':');
        std::string name = line.substr(0, colon);
        if (colon == std::string::npos || (name.rfind("Cap", 0) != 0 && name != "NoNewPrivs"))
            continue;
        auto value = line.find_first_not_of(" \t", colon + 1);
        fields[name] = value == std::string::npos ? "" : line.substr(value);
    }
    return fields;
}

} // namespace corvane::test
