#include "ClockMode.h"

#include <chrono>
#include <ctime>
#include "CommandArgs.h"
#include "TimeRecord.h"
#include "platform/HostLookup.h"

namespace corvane {
namespace {

// Three probes at most; the first answer wins. False with the last error.
bool ProbeTime(const sockaddr_in& server, const ProbeScript& script, int32_t& seconds, int32_t& lastError)
{
    for (int attempt = 0; attempt < kClockModeAttempts; ++attempt) {
        ProbeJob job;
        job.server = server;
        job.error = kProbeConnectFailed;   // a socket that cannot be made is no answer
        ProbeService(job, script);
        lastError = job.error;
        if (job.error == kProbeOk) {
            seconds = job.timeValue;
            return true;
        }
    }
    return false;
}

std::string LocalDateAndTime(int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    char text[64] = "";
    if (localtime_r(&t, &local))
        std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

} // namespace

int RunClockMode(const std::vector<std::string>& args, SystemClock& clock, const ClockModeStreams& streams,
                 const ProbeScript& script)
{
    const std::string host = args.empty() ? std::string() : args[0];
    if (host.empty())
        return -1;
    const int offset = args.size() > 1 ? ParseTimeOffset(args[1]) : 0;
    sockaddr_in server{};
    if (!ResolveHost(server, host)) {
        std::fprintf(streams.err, "%s = Failed resolve\n", host.c_str());
        return kExitFailed;
    }
    int32_t seconds = 0;
    int32_t lastError = 0;
    if (!ProbeTime(server, script, seconds, lastError)) {
        std::fprintf(streams.err, "%s = No response (%d)\n", host.c_str(), int(lastError));
        return kExitFailed;
    }
    const int64_t adjusted = int64_t(seconds) + int64_t(offset) * 36;
    std::string why;
    if (!clock.Set(SystemClock::TimePoint(std::chrono::seconds(adjusted)), &why)) {
        std::fprintf(streams.err, "Local clock not set to %s: %s\n", LocalDateAndTime(adjusted).c_str(), why.c_str());
        return kExitFailed;
    }
    std::fprintf(streams.out, "Local clock set\n%s\n", LocalDateAndTime(adjusted).c_str());
    return kExitAnswered;
}

} // namespace corvane
