#include "IcmpHelper.h"
#include "platform/ProgramFolder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <vector>
#include "HelperPipe.h"

extern char** environ;

namespace corvane {
namespace {

using namespace helper;

constexpr const char* kHelperName = "corvane-icmp-helper";
constexpr int kGreetingTimeoutMs = 10000;   // generous: sanitizer builds start slowly
constexpr int kAnswerSlackMs = 5000;        // beyond the probe's own time-out
constexpr int kExitTimeoutMs = 2000;

// The helper gets the request pipe as standard input and the answer pipe as
// standard output, its own process group (a Ctrl+C meant for the program
// must not end a probe half-way) and default signal handling.
pid_t SpawnHelper(const std::string& path, int requestEnd, int answerEnd)
{
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, requestEnd, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&files, answerEnd, STDOUT_FILENO);
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), &files, &attr, argv, environ) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

} // namespace

std::string IcmpHelper::Path()
{
    const std::string folder = ProgramFolder();
    // Never a bare name: that would run whatever lies in the current folder.
    if (folder.empty())
        return {};
    return folder + "/" + kHelperName;
}

std::unique_ptr<IcmpHelper> IcmpHelper::Start(int& icmpError, int& rawError)
{
    icmpError = rawError = EACCES;
    int request[2], answer[2];
    if (pipe2(request, O_CLOEXEC) != 0)
        return nullptr;
    if (pipe2(answer, O_CLOEXEC) != 0) {
        close(request[0]);
        close(request[1]);
        return nullptr;
    }
    const std::string path = Path();
    pid_t pid = path.empty() ? -1 : SpawnHelper(path, request[0], answer[1]);
    close(request[0]);
    close(answer[1]);
    if (pid < 0) {
        close(request[1]);
        close(answer[0]);
        return nullptr;
    }
    std::unique_ptr<IcmpHelper> h(new IcmpHelper(pid, request[1], answer[0]));
    std::vector<uint8_t> body;
    auto greeting = ReadFrame(h->m_answerFd, body, kMaxAnswerBody, kGreetingTimeoutMs) == PipeRead::Ok
                        ? DecodeGreeting(body) : std::nullopt;
    if (!greeting)
        return nullptr;
    icmpError = greeting->icmpSocketError;
    rawError = greeting->rawSocketError;
    if (icmpError)
        return nullptr;
    return h;
}

IcmpHelper::IcmpHelper(pid_t pid, int requestFd, int answerFd)
    : m_pid(pid), m_requestFd(requestFd), m_answerFd(answerFd)
{
}

IcmpHelper::~IcmpHelper()
{
    Stop();
}

// Waits for the answer to start arriving; false when a stop came first.
bool IcmpHelper::AwaitAnswerUnlessStopped(int waitMs)
{
    if (!m_stopWhen)
        return true;
    for (int waited = 0; waited < waitMs; waited += kHelperStopCheckMs) {
        if (StopRequested(m_stopWhen))
            return false;
        pollfd p{m_answerFd, POLLIN, 0};
        if (poll(&p, 1, kHelperStopCheckMs) != 0)
            return true;   // readable, closed, or an error ReadFrame reports
    }
    return true;   // ReadFrame times out in its turn
}

bool IcmpHelper::Probe(const ProbeRequest& request, ProbeAnswer& answer)
{
    if (m_broken)
        return false;
    std::vector<uint8_t> body;
    const int wait = static_cast<int>(request.timeoutMs) + kAnswerSlackMs;
    m_broken = !WriteFrame(m_requestFd, EncodeRequest(request));
    if (!m_broken && !AwaitAnswerUnlessStopped(wait)) {
        m_broken = true;   // the helper is still probing: this session is over
        answer = ProbeAnswer{};
        answer.outcome = ProbeOutcome::TimedOut;
        return true;
    }
    m_broken = m_broken || ReadFrame(m_answerFd, body, kMaxAnswerBody, wait) != PipeRead::Ok;
    auto decoded = m_broken ? std::nullopt : DecodeAnswer(body);
    if (!decoded) {
        m_broken = true;
        return false;
    }
    answer = std::move(*decoded);
    return true;
}

// The helper ends when its request pipe closes; its answer pipe reaches its
// end as it exits. One that does not end in time is killed.
void IcmpHelper::Stop()
{
    close(m_requestFd);
    bool ended = false;
    std::vector<uint8_t> rest(4096);
    for (int i = 0; i < 100 && !ended; ++i) {
        pollfd p{m_answerFd, POLLIN, 0};
        if (poll(&p, 1, kExitTimeoutMs) <= 0)
            break;
        ssize_t n = read(m_answerFd, rest.data(), rest.size());
        ended = n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN);
    }
    close(m_answerFd);
    if (!ended)
        kill(m_pid, SIGKILL);
    while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace corvane
