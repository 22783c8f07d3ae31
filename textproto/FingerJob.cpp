#include "FingerJob.h"

#include "TextMessages.h"
#include "TextQuery.h"
#include "platform/Messages.h"

namespace corvane {

FingerRequest ParseFingerString(std::string_view fingerString)
{
    FingerRequest r;
    const size_t at = fingerString.find('@');
    std::string_view user;
    if (at == std::string_view::npos) {
        r.host = fingerString;
    } else {
        user = fingerString.substr(0, at);
        r.host = fingerString.substr(at + 1);
    }
    r.line = std::string(user.substr(0, kFingerQueryMax)) + "\r\n";
    return r;
}

TextJobResult RunFingerJob(const FingerJob& job)
{
    NotifyJobStarted(job.page);
    const FingerRequest request = ParseFingerString(job.fingerString);
    TextQuery q;
    q.output = job.output;
    q.host = request.host;
    q.port = job.port;
    q.request = request.line;
    q.firstRead = kFingerFirstRead;
    q.laterRead = kFingerLaterRead;
    q.nameFailure = FormatMessage(kMsgFailedResolveName, request.host.c_str());
    q.stop = {job.runState, job.socket};
    // A host longer than the box allows cannot be a name: it fails as one.
    if (q.host.size() > kFingerHostMax)
        q.host.clear();
    const TextJobResult result = RunTextQuery(q);
    NotifyJobEnded(job.page, job.runState, result);
    return result;
}

bool StartFingerJob(FingerJob job)
{
    const RunStatePtr state = job.runState;
    const WindowHandle output = job.output;
    return StartTextJob(state, output, [job = std::move(job)] { RunFingerJob(job); });
}

} // namespace corvane
