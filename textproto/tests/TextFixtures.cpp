#include "TextFixtures.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include "TextJob.h"

namespace corvane::test {
namespace {

using Clock = std::chrono::steady_clock;

} // namespace

// ---- Peer ----------------------------------------------------------------------

std::string Peer::ReadLine(int ms)
{
    std::string line;
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until && !m_stopping) {
        if (!Readable(m_fd, 50))
            continue;
        char c;
        if (::recv(m_fd, &c, 1, 0) != 1) {
            m_clientClosed = true;
            break;
        }
        line += c;
        if (c == '\n')
            break;
    }
    return line;
}

void Peer::Send(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        bytes.remove_prefix(size_t(n));
    }
}

void Peer::Trickle(std::string_view bytes, int intervalMs)
{
    for (char c : bytes) {
        if (m_stopping || ::send(m_fd, &c, 1, MSG_NOSIGNAL) != 1)
            return;
        for (int waited = 0; waited < intervalMs && !m_stopping; waited += 50) {
            if (Readable(m_fd, 50)) {
                char sink[256];
                if (::recv(m_fd, sink, sizeof sink, 0) <= 0) {
                    m_clientClosed = true;
                    return;
                }
            }
        }
    }
}

void Peer::WaitForClose(int ms)
{
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until && !m_stopping) {
        if (!Readable(m_fd, 50))
            continue;
        char sink[512];
        if (::recv(m_fd, sink, sizeof sink, 0) <= 0) {
            m_clientClosed = true;
            return;
        }
    }
}

// ---- TextServer ------------------------------------------------------------------

TextServer::TextServer(Session session, const char* address, uint16_t port)
    : m_server(
          [session = std::move(session)](int fd, const std::atomic<bool>& stopping) {
              Peer peer(fd, stopping);
              session(peer);
          },
          address, port)
{
}

TextServer::Session RecordedRequests::Answer(std::string reply)
{
    return [this, reply = std::move(reply)](Peer& peer) {
        std::string line = peer.ReadLine();
        {
            std::lock_guard lock(m_mutex);
            m_lines.push_back(std::move(line));
        }
        peer.Send(reply);
    };
}

std::vector<std::string> RecordedRequests::Lines() const
{
    std::lock_guard lock(m_mutex);
    return m_lines;
}

// ---- WhoisFixture -----------------------------------------------------------------

WhoisFixture::WhoisFixture(std::map<std::string, std::string> answers, const char* address, uint16_t port)
    : m_answers(std::move(answers)), m_server([this](Peer& p) { Answer(p); }, address, port)
{
}

std::vector<std::string> WhoisFixture::Queries() const
{
    std::lock_guard lock(m_mutex);
    return m_queries;
}

void WhoisFixture::Answer(Peer& p)
{
    const std::string query = p.ReadLine();
    {
        std::lock_guard lock(m_mutex);
        m_queries.push_back(query);
    }
    const std::string bare = query.substr(0, query.find('\r'));
    const auto it = m_answers.find(bare);
    p.Send(it != m_answers.end() ? it->second : "No match for \"" + bare + "\".\r\n");
}

// ---- FullBacklog -------------------------------------------------------------------

FullBacklog::FullBacklog(const char* address)
{
    // A queue of length 0 holds one connection; with that one never
    // accepted, the next SYN gets no answer.
    m_listen = ListeningSocket(address, 0, m_port);
    m_filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    ::inet_pton(AF_INET, address, &a.sin_addr);
    a.sin_port = htons(m_port);
    ::connect(m_filler, reinterpret_cast<sockaddr*>(&a), sizeof a);
}

FullBacklog::~FullBacklog()
{
    ::close(m_filler);
    ::close(m_listen);
}

uint16_t UnusedPort()
{
    uint16_t port = 0;
    ::close(ListeningSocket("127.0.0.1", 1, port));
    return port;
}

// ---- JobHarness ----------------------------------------------------------------------

JobHarness::JobHarness()
{
    m_output = RegisterOutputPane(m_buffer, nullptr);
    m_page = RegisterWindow([this](unsigned msg, WPARAM w, LPARAM l) -> LRESULT {
        std::lock_guard lock(m_mutex);
        m_notices.push_back({msg, w, l, m_state->load() != kRunIdle});
        m_changed.notify_all();
        return 0;
    });
}

JobHarness::~JobHarness()
{
    UnregisterWindow(m_page);
    UnregisterOutputPane(m_output);
}

std::vector<JobHarness::Notice> JobHarness::Notices() const
{
    std::lock_guard lock(m_mutex);
    return m_notices;
}

bool JobHarness::WaitEnded(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [&] {
        return !m_notices.empty() && m_notices.back().msg == WM_TOOL_STATE;
    });
}

void JobHarness::Stop(bool cancelSocket)
{
    m_state->store(kRunStop);
    if (cancelSocket)
        m_socket->Cancel();
}

std::vector<JobHarness::Notice> EndedWith(int result)
{
    // The end notice comes while the job still counts as running; the state
    // notice after the run state went idle.
    return {{WM_TOOL_JOB, kJobStarted, 0}, {WM_TOOL_JOB, kJobEnded, result}, {WM_TOOL_STATE, 0, 0, false}};
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto until = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace corvane::test
