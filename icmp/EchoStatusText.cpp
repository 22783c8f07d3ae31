#include "EchoStatusText.h"

#include <array>
#include "EchoTypes.h"
#include "platform/Messages.h"

namespace corvane {
namespace {

constexpr unsigned kMsgBufferTooSmall = 11342;
constexpr unsigned kMsgBadDestination = 11343;
constexpr unsigned kMsgReturnCode = 11344;
constexpr unsigned kMsgTimedOut = 10004;

constexpr std::array<const char*, 17> kTypeNames = {
    "Echo Reply", "ICMP 1", "ICMP 2", "DestUnrchbl", "SrcQnch", "Redirect", "6", "7", "Echo",
    "9", "10", "Time Exceed", "ParamPrblm", "Timestamp", "Timestamp reply", "InfoRqst", "InfoRply"};

} // namespace

std::string EchoStatusText(int status)
{
    if (status == kEchoBufferTooSmall)
        return Message(kMsgBufferTooSmall);
    if (status == kEchoTimedOut)
        return Message(kMsgTimedOut);
    if (status == kEchoBadDestination)
        return Message(kMsgBadDestination);
    if (status > kEchoBufferTooSmall && status < kEchoBadDestination)
        return Message(static_cast<unsigned>(status));
    return FormatPrintf("%s %u", Message(kMsgReturnCode).c_str(), static_cast<unsigned>(status));
}

const char* IcmpTypeName(int type)
{
    if (type < 0 || type >= static_cast<int>(kTypeNames.size()))
        return "Out-of-range";
    return kTypeNames[static_cast<size_t>(type)];
}

} // namespace corvane
