#pragma once
// The raw-socket helper (corvane-icmp-helper) as the program sees it: a child
// process started from the program's own folder, spoken to over two pipes.
// The program never holds a capability: raw sockets live in the helper, which
// gives up its own before it reads a request. One session serves one thread
// at a time; it ends the helper when it goes.
#include <sys/types.h>
#include <memory>
#include <string>
#include "HelperProtocol.h"
#include "platform/Worker.h"

namespace corvane {

class IcmpHelper final {
public:
    // Starts the helper and waits for its greeting. Returns nullptr when its
    // raw ICMP socket is not open: `icmpError` says why (an errno; EACCES when
    // the helper is not there or did not greet, as for a raw socket without
    // the capability). `rawError` is the same for its IPPROTO_RAW socket.
    static std::unique_ptr<IcmpHelper> Start(int& icmpError, int& rawError);
    ~IcmpHelper();
    IcmpHelper(const IcmpHelper&) = delete;
    IcmpHelper& operator=(const IcmpHelper&) = delete;

    // One probe. False when the helper has gone or broke the protocol; the
    // session is then dead and every later probe fails as well. A stop asked
    // through StopWhen's run state ends the wait within kHelperStopCheckMs:
    // the probe then counts as timed out, and the session is dead too (the
    // helper ends the probe when its pipe closes).
    bool Probe(const helper::ProbeRequest& request, helper::ProbeAnswer& answer);
    void StopWhen(RunStatePtr runState) { m_stopWhen = std::move(runState); }

    pid_t Pid() const { return m_pid; }

    // The helper program in the folder of the running program (empty when
    // that folder cannot be known).
    static std::string Path();

private:
    IcmpHelper(pid_t pid, int requestFd, int answerFd);
    bool AwaitAnswerUnlessStopped(int waitMs);
    void Stop();

    pid_t m_pid;
    int m_requestFd;
    int m_answerFd;
    bool m_broken = false;
    RunStatePtr m_stopWhen;
};

constexpr int kHelperStopCheckMs = 100;

} // namespace corvane
