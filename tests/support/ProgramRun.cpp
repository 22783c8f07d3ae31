#include "ProgramRun.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::test {
namespace {

std::string ProgramPath()
{
    const char* bin = std::getenv("CORVANE_BIN_DIR");
    return std::string(bin ? bin : ".") + "/corvane";
}

[[noreturn]] void ExecChild(const std::vector<std::string>& command, const std::string& home, int out, int err)
{
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (home + "/system").c_str(), 1);   // no machine-wide settings either
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<char*> argv;
    for (const auto& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// Reads both pipes until they close or the time is up; false at the limit.
bool Collect(int out, int err, ProgramRun& run, int limitSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        if (poll(fds, 2, int(left.count())) < 0)
            return false;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            char buf[8192];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, size_t(n));
            } else {
                fds[i].fd = -1;
                --open;
            }
        }
    }
    return true;
}

} // namespace

ProgramRun RunCorvane(const std::vector<std::string>& args, const std::vector<std::string>& prefix, int limitSeconds)
{
    char dir[] = "/tmp/corvane-run-XXXXXX";
    ProgramRun run;
    if (!mkdtemp(dir))
        return run;
    chmod(dir, 0777);   // a run as another user keeps its settings here too
    std::vector<std::string> command = prefix;
    command.push_back(ProgramPath());
    command.insert(command.end(), args.begin(), args.end());
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        return run;
    const pid_t pid = fork();
    if (pid == 0)
        ExecChild(command, dir, out[1], err[1]);
    close(out[1]);
    close(err[1]);
    const bool finished = pid > 0 && Collect(out[0], err[0], run, limitSeconds);
    if (pid > 0 && !finished)
        kill(pid, SIGKILL);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && finished && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    close(out[0]);
    close(err[0]);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return run;
}

} // namespace corvane::test
