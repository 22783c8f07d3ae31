// corvane-icmp-helper: the only part of Corvane that holds a privilege.
// Started by the program with the request pipe as standard input and the
// answer pipe as standard output; it opens its raw sockets, gives up every
// capability, greets, and then sends one ICMP echo request per request until
// the program closes the pipe.
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <vector>
#include "HelperPipe.h"
#include "HelperPrivilege.h"
#include "HelperProtocol.h"
#include "ProbeRunner.h"

using namespace corvane::helper;

namespace {

constexpr int kRequestFd = STDIN_FILENO;
constexpr int kAnswerFd = STDOUT_FILENO;

int Serve(ProbeRunner& runner, bool startedByRoot)
{
    std::vector<uint8_t> body;
    for (;;) {
        switch (ReadFrame(kRequestFd, body, kMaxRequestBody, -1)) {
        case PipeRead::Closed:
            return 0;
        case PipeRead::Ok:
            break;
        default:
            return 1;   // a stream out of step cannot be trusted any further
        }
        auto request = DecodeRequest(body);
        ProbeAnswer answer;
        answer.outcome = ProbeOutcome::Rejected;
        answer.error = EACCES;   // as the kernel refuses a raw socket what it may not send
        if (request) {
            auto refused = RefusalFor(*request, startedByRoot);
            answer = refused ? *refused : runner.Run(*request);
        }
        if (runner.ParentGone() || !WriteFrame(kAnswerFd, EncodeAnswer(answer)))
            return 0;
    }
}

} // namespace

int main()
{
    // Nothing the program had open is ours to keep.
    close_range(STDERR_FILENO + 1, ~0u, 0);
    // Who started the helper, not what its file's capability gives it.
    const bool startedByRoot = getuid() == 0;
    std::signal(SIGPIPE, SIG_IGN);
    RawSockets sockets = OpenRawSockets();
    if (!DropAllPrivileges()) {
        std::fputs("corvane-icmp-helper: could not give up its capabilities\n", stderr);
        return 1;
    }
    Greeting greeting;
    greeting.icmpSocketError = static_cast<uint16_t>(sockets.icmpError);
    greeting.rawSocketError = static_cast<uint16_t>(sockets.rawError);
    if (!WriteFrame(kAnswerFd, EncodeGreeting(greeting)))
        return 0;
    ProbeRunner runner(sockets, kRequestFd);
    return Serve(runner, startedByRoot);
}
