#include "MessageFactory.h"

#include <chrono>
#include "LdapMessages.h"

namespace corvane {
namespace {

using Maker = std::unique_ptr<CMsgBase> (*)();

template <typename T>
std::unique_ptr<CMsgBase> Make()
{
    return std::make_unique<T>();
}

// Operation number to the class of a received message.
constexpr Maker kMakers[kOpNone + 1] = {
    Make<CMsgBindRequest>,   Make<CMsgBindResponse>, Make<CMsgUnbindRequest>, Make<CMsgSearchRequest>,
    Make<CMsgSearchResponse>, Make<CMsgSearchResult>, Make<CMsgUnknown>,      Make<CMsgUnknown>,
    Make<CMsgUnknown>,       Make<CMsgUnknown>,      Make<CMsgUnknown>,       Make<CMsgUnknown>,
    Make<CMsgUnknown>,       Make<CMsgUnknown>,      Make<CMsgUnknown>,       Make<CMsgUnknown>,
    Make<CMsgAbandonRequest>, Make<CMsgUnknown>,
};

} // namespace

uint32_t MessageTick()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::unique_ptr<CMsgBase> CreateForOperation(int op)
{
    auto message = kMakers[op >= 0 && op <= kOpNone ? op : kOpNone]();
    message->SetOperation(op >= 0 && op <= kOpNone ? op : kOpNone);
    return message;
}

std::unique_ptr<CMsgBase> CreateFromBytes(BerBytes bytes)
{
    CMsgBase scratch;
    if (!scratch.Decode(bytes, true, 0))
        return nullptr;
    auto message = CreateForOperation(scratch.Operation());
    message->SetReceivedTick(MessageTick());
    if (!message->Decode(bytes, false, 0))
        return nullptr;
    return message;
}

std::unique_ptr<CMsgBase> MakeResponse(const CMsgBase& message)
{
    if (dynamic_cast<const CMsgUnknown*>(&message) || message.Operation() >= kOpNone)
        return nullptr;
    auto response = CreateForOperation(message.Operation() + 1);
    response->SetMessageId(message.MessageId());
    response->SetResultCode(message.ResultCode());
    response->SetErrorMessage(message.ErrorMessage());
    response->SetReceivedTick(MessageTick());
    return response;
}

} // namespace corvane
