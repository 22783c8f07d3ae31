#include "HostResolveUnlessStopped.h"

#include <memory>
#include "platform/CallUnlessStopped.h"
#include "platform/HostLookup.h"

namespace corvane {

bool LookupIPv4UnlessStopped(const std::string& host, in_addr& out, LookupOutcome& outcome,
                             const RunStatePtr& state)
{
    if (IsDottedAddress(host)) {
        outcome = LookupIPv4(host, out);
        return true;
    }
    struct Result {
        in_addr address{};
        LookupOutcome outcome = LookupOutcome::Failed;
    };
    auto result = std::make_shared<Result>();
    if (!CallUnlessStopped([result, host] { result->outcome = LookupIPv4(host, result->address); }, state))
        return false;
    out = result->address;
    outcome = result->outcome;
    return true;
}

std::string ReverseNameUnlessStopped(in_addr address, const RunStatePtr& state)
{
    auto name = std::make_shared<std::string>();
    if (!CallUnlessStopped([name, address] { *name = ReverseName(address); }, state))
        return {};
    return *name;
}

} // namespace corvane
