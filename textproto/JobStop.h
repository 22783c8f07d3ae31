#pragma once
// How a text-protocol job learns that it must end. A page's Stop sets the run
// state; its stop hook may also cancel the job's socket, which shuts the
// socket down so that a wait on it ends at once instead of at its next look
// at the run state.
#include <memory>
#include <mutex>
#include "platform/SocketLayer.h"
#include "platform/Worker.h"

namespace corvane {

// The socket a job is waiting on, shared with the stop hook; one per job (a
// cancel is for good). The job attaches
// its socket while it is open and detaches it before closing it, so a cancel
// never reaches a descriptor that has been closed (and perhaps reused).
class JobSocket final {
public:
    void Attach(SOCKET s);
    void Detach();
    // Marks the job cancelled and shuts down the attached socket, now or as
    // soon as one is attached. Any thread.
    void Cancel();
    bool Cancelled() const;

private:
    mutable std::mutex m_mutex;
    SOCKET m_sock = INVALID_SOCKET;
    bool m_cancelled = false;
};
using JobSocketPtr = std::shared_ptr<JobSocket>;
inline JobSocketPtr MakeJobSocket() { return std::make_shared<JobSocket>(); }

// Keeps a socket attached to a job's JobSocket for its scope. Declare it after
// the socket's own owner, so it detaches before the socket is closed.
class AttachedSocket final {
public:
    AttachedSocket(const JobSocketPtr& job, SOCKET s);
    ~AttachedSocket();
    AttachedSocket(const AttachedSocket&) = delete;
    AttachedSocket& operator=(const AttachedSocket&) = delete;

private:
    JobSocketPtr m_job;
};

// What may end a job: its run state (anything but busy), its cancelled socket
// or its caller's stop flag.
struct JobStop {
    RunStatePtr runState;
    JobSocketPtr socket;
    StopFlagPtr flag;
    bool Requested() const
    {
        return StopRequested(runState) || StopRequested(flag) || (socket && socket->Cancelled());
    }
};

} // namespace corvane
