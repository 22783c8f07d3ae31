#include "WhoisJob.h"

#include "TextMessages.h"
#include "TextQuery.h"
#include "platform/Messages.h"

namespace corvane {

std::string WhoisRequestLine(const std::string& searchString)
{
    return searchString.substr(0, kWhoisQueryMax) + "\r\n";
}

TextJobResult RunWhoisJob(const WhoisJob& job)
{
    NotifyJobStarted(job.page);
    TextQuery q;
    q.output = job.output;
    q.host = job.server.size() > kWhoisServerMax ? std::string() : job.server;
    q.port = job.port;
    q.request = WhoisRequestLine(job.searchString);
    q.firstRead = kWhoisRead;
    q.laterRead = kWhoisRead;
    q.nameFailure = Message(kMsgCouldNotResolve);
    q.stop = {job.runState, job.socket};
    const TextJobResult result = RunTextQuery(q);
    NotifyJobEnded(job.page, job.runState, result);
    return result;
}

bool StartWhoisJob(WhoisJob job)
{
    const RunStatePtr state = job.runState;
    const WindowHandle output = job.output;
    return StartTextJob(state, output, [job = std::move(job)] { RunWhoisJob(job); });
}

} // namespace corvane
