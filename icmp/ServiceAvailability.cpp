#include "ServiceAvailability.h"

#include <cerrno>
#include <fstream>
#include <mutex>
#include "IcmpService.h"
#include "platform/Messages.h"
#include "platform/SocketLayer.h"

namespace corvane {
namespace {

constexpr unsigned kMsgNotPermitted = 11390;
constexpr unsigned kMsgSocketFailed = 11391;

std::mutex g_reasonLock;
std::string g_reason;

std::string ReadPingGroupRange()
{
    std::ifstream in("/proc/sys/net/ipv4/ping_group_range");
    std::string low, high;
    if (!(in >> low >> high))
        return "?";
    return low + " " + high;
}

bool IsPermissionError(int err)
{
    return err == EACCES || err == EPERM;
}

} // namespace

std::string DescribeServiceUnavailable(int pingErrno, int rawErrno, const std::string& pingGroupRange)
{
    if (IsPermissionError(pingErrno) && IsPermissionError(rawErrno))
        return FormatMessage(kMsgNotPermitted, pingGroupRange.c_str());
    int err = IsPermissionError(rawErrno) ? pingErrno : rawErrno;
    return FormatMessage(kMsgSocketFailed, ErrorText(SocketErrorFromErrno(err)).c_str());
}

void NoteServiceUnavailable(int pingErrno, int rawErrno)
{
    std::string reason = DescribeServiceUnavailable(pingErrno, rawErrno, ReadPingGroupRange());
    std::lock_guard lock(g_reasonLock);
    g_reason = std::move(reason);
}

void NoteServiceAvailable()
{
    std::lock_guard lock(g_reasonLock);
    g_reason.clear();
}

std::string IcmpServiceUnavailableReason()
{
    std::lock_guard lock(g_reasonLock);
    return g_reason;
}

} // namespace corvane
