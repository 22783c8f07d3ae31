#pragma once
// What the text-protocol tests share: small TCP servers that follow a script
// (the hostile ones included), a listener that never completes a connect,
// and a page and output pane that record what a job reports.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
#include "JobStop.h"
#include "TcpTestServer.h"
#include "platform/Output.h"
#include "platform/PageMessages.h"

namespace corvane::test {

// One accepted connection, as a session script sees it.
class Peer final {
public:
    Peer(int fd, const std::atomic<bool>& stopping) : m_fd(fd), m_stopping(stopping) {}
    // Reads up to and with the first LF (or what came before the client
    // closed or `ms` passed).
    std::string ReadLine(int ms = 2000);
    void Send(std::string_view bytes);
    // One byte every `intervalMs` until all went, the client left or the
    // server stops.
    void Trickle(std::string_view bytes, int intervalMs);
    // Waits until the client closes, the server stops or `ms` pass (whatever
    // the client sends meanwhile is dropped).
    void WaitForClose(int ms = 30000);
    bool ClientClosed() const { return m_clientClosed; }

private:
    int m_fd;
    const std::atomic<bool>& m_stopping;
    bool m_clientClosed = false;
};

// A TCP server on `address` (a loopback address) and a port of its own (or
// `port`, a service's own, when given) that runs `session` on each
// connection, one after another, on its own thread.
class TextServer final {
public:
    using Session = std::function<void(Peer&)>;
    explicit TextServer(Session session, const char* address = "127.0.0.1", uint16_t port = 0);

    // The port listened on; not the one asked for when that was taken.
    uint16_t Port() const { return m_server.Port(); }
    int Connections() const { return m_server.Connections(); }
    // Waits (bounded) until `n` connections were accepted.
    bool WaitForConnections(int n, std::chrono::milliseconds limit = std::chrono::seconds(5)) const
    {
        return m_server.WaitForConnections(n, limit);
    }

private:
    TcpTestServer m_server;
};

// A session that reads the request line, keeps it, answers with `reply` and closes.
class RecordedRequests final {
public:
    TextServer::Session Answer(std::string reply);
    std::vector<std::string> Lines() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// A whois server with a table of answers (query without its CR LF → reply);
// any other query gets "No match for "QUERY".".
class WhoisFixture final {
public:
    explicit WhoisFixture(std::map<std::string, std::string> answers, const char* address = "127.0.0.1",
                          uint16_t port = 0);
    uint16_t Port() const { return m_server.Port(); }
    // Every query received, with its line end.
    std::vector<std::string> Queries() const;

private:
    void Answer(Peer& p);

    std::map<std::string, std::string> m_answers;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_queries;
    TextServer m_server;
};

// A listener whose queue is full: a connect to it is never completed.
class FullBacklog final {
public:
    explicit FullBacklog(const char* address = "127.0.0.1");
    ~FullBacklog();
    uint16_t Port() const { return m_port; }

private:
    int m_listen = -1;
    int m_filler = -1;
    uint16_t m_port = 0;
};

// A port on 127.0.0.1 where nothing listens.
uint16_t UnusedPort();

// A page and an output pane for a job: records the page messages and the text.
class JobHarness final {
public:
    struct Notice {
        unsigned msg;
        WPARAM wParam;
        LPARAM lParam;
        bool jobRunning = true;   // the run state was not yet idle when it came
        bool operator==(const Notice&) const = default;
    };

    JobHarness();
    ~JobHarness();
    WindowHandle Page() const { return m_page; }
    WindowHandle Output() const { return m_output; }
    const RunStatePtr& State() const { return m_state; }
    const JobSocketPtr& Socket() const { return m_socket; }
    std::string Text() const { return m_buffer->Text(); }
    std::vector<Notice> Notices() const;
    // Waits (bounded) for the job's last notice, WM_TOOL_STATE.
    bool WaitEnded(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // What a page's stop hook does: run state "stop", and the socket cancelled.
    void Stop(bool cancelSocket = true);

private:
    std::shared_ptr<OutputBuffer> m_buffer = std::make_shared<OutputBuffer>();
    WindowHandle m_output = 0;
    WindowHandle m_page = 0;
    RunStatePtr m_state = MakeRunState();
    JobSocketPtr m_socket = MakeJobSocket();
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Notice> m_notices;
};

// The status texts a job shows, in order.
class StatusRecorder final {
public:
    StatusRecorder()
        : m_window(RegisterWindow([this](unsigned msg, WPARAM, LPARAM l) -> LRESULT {
              if (msg == WM_SETTEXT)
                  m_texts.push_back(reinterpret_cast<const char*>(l));
              return 0;
          }))
    {
    }
    ~StatusRecorder() { UnregisterWindow(m_window); }
    StatusRecorder(const StatusRecorder&) = delete;
    StatusRecorder& operator=(const StatusRecorder&) = delete;
    WindowHandle Window() const { return m_window; }
    std::string Last() const { return m_texts.empty() ? std::string() : m_texts.back(); }

private:
    std::vector<std::string> m_texts;
    WindowHandle m_window;
};

// The notices of a job that ended with `result`.
std::vector<JobHarness::Notice> EndedWith(int result);

// Time since `start`, for "within a second" checks.
inline std::chrono::milliseconds Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

// Waits until `condition` holds, at most `limit`.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(5));

} // namespace corvane::test
