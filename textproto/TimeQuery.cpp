#include "TimeQuery.h"

#include "StoppableLookup.h"

namespace corvane {

TimeQueryResult QueryTimeServer(const std::string& name, const StopFlagPtr& stop, const ProbeScript& script)
{
    TimeQueryResult result;
    ProbeJob job;
    job.stop = stop;
    switch (ResolveUnlessStopped(name, job.server, JobStop{nullptr, nullptr, stop})) {
    case LookupOutcome::Found: break;
    case LookupOutcome::Stopped: result.status = kTimedOut; return result;
    case LookupOutcome::Failed: result.status = kTimeNotResolved; return result;
    }
    // A probe that cannot even make its socket leaves the code alone: it
    // must not read as an answer.
    job.error = kProbeConnectFailed;
    ProbeService(job, script);
    result.status = job.error;
    result.timeValue = result.status == kProbeOk ? job.timeValue : 0;
    return result;
}

} // namespace corvane
