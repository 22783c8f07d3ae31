#include "StoppableLookup.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include "platform/HostLookup.h"

namespace corvane {
namespace {

// What the look-up thread hands back; shared, since the waiter may leave first.
struct LookupAnswer {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool found = false;
    int error = 0;
    sockaddr_in addr{};
    std::string name;
};
using Lookup = std::function<bool(LookupAnswer&)>;

void RunLookup(const std::shared_ptr<LookupAnswer>& answer, const Lookup& lookup)
{
    LookupAnswer result;   // filled outside the lock: the look-up may take seconds
    const bool found = lookup(result);
    std::lock_guard lock(answer->mutex);
    answer->found = found;
    answer->error = LastSocketError();
    answer->addr = result.addr;
    answer->name = std::move(result.name);
    answer->finished = true;
    answer->done.notify_all();
}

LookupOutcome LookUp(const Lookup& lookup, const JobStop& stop, sockaddr_in* addr, std::string* name)
{
    if (stop.Requested())
        return LookupOutcome::Stopped;
    auto answer = std::make_shared<LookupAnswer>();
    if (!StartWorker([answer, lookup] { RunLookup(answer, lookup); }))
        RunLookup(answer, lookup);   // no thread to spare: wait without a way out
    std::unique_lock lock(answer->mutex);
    while (!answer->done.wait_for(lock, std::chrono::milliseconds(100), [&] { return answer->finished; }))
        if (stop.Requested())
            return LookupOutcome::Stopped;
    if (!answer->found) {
        SetLastSocketError(answer->error);
        return LookupOutcome::Failed;
    }
    if (addr)
        *addr = answer->addr;
    if (name)
        *name = answer->name;
    return LookupOutcome::Found;
}

} // namespace

LookupOutcome ResolveUnlessStopped(std::string_view host, sockaddr_in& addr, const JobStop& stop)
{
    if (IsDottedAddress(host)) {
        ResolveHost(addr, host);
        return LookupOutcome::Found;
    }
    const sockaddr_in before = addr;
    auto resolve = [text = std::string(host), before](LookupAnswer& a) {
        a.addr = before;
        return ResolveHost(a.addr, text);
    };
    return LookUp(resolve, stop, &addr, nullptr);
}

LookupOutcome ReverseUnlessStopped(in_addr addr, std::string& name, const JobStop& stop)
{
    auto reverse = [addr](LookupAnswer& a) { return ReverseLookupName(addr, a.name); };
    return LookUp(reverse, stop, nullptr, &name);
}

} // namespace corvane
