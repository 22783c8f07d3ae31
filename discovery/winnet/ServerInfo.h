#pragma once
// A server's description through Samba's libnetapi (NetServerGetInfo level
// 101: name, version, type bits, comment), as a job on a worker: one line
// per item, then "completed". An unknown server (the call fails and the name
// resolves to no address) is "Invalid server name" with the name quoted;
// any other failure "Failed to get info." with the error number. Stop ends
// it within a second, even while the server does not answer. Start and end
// notices as for the walk (NetWalk.h).
#include <cstdint>
#include <string>
#include <vector>
#include "platform/PageMessages.h"
#include "platform/Worker.h"

namespace corvane {

constexpr uint32_t kNerrInvalidComputer = 2351;

// What NetServerGetInfo gave; `status` 0 is success.
struct ServerInfo {
    uint32_t status = 0;
    bool hasName = false;
    std::string name;
    uint32_t versionMajor = 0;
    uint32_t versionMinor = 0;
    uint32_t type = 0;
    bool hasComment = false;
    std::string comment;
};

// The description's lines (without line ends); names and comments from the
// network escaped. `requested` is the name as typed.
std::vector<std::string> ServerInfoLines(const ServerInfo& info, const std::string& requested);

struct ServerInfoJob {
    WindowHandle page = 0;
    WindowHandle output = 0;
    std::string server;   // as typed
    RunStatePtr runState;
};

bool StartServerInfoJob(ServerInfoJob job);
// The description itself, on the calling thread; true when it was printed.
bool RunServerInfoJob(const ServerInfoJob& job);

} // namespace corvane
