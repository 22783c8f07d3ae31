#pragma once
// The numbered messages the text-protocol engines show (resources/messages).
namespace corvane {

constexpr unsigned kMsgSocketNotBound = 10022;          // "Socket not bound"
constexpr unsigned kMsgFailedResolveName = 11256;       // "Failed to resolve name %s\r\n"
constexpr unsigned kMsgFailedResolveAddress = 11257;    // "Failed to resolve address %s\r\n"
constexpr unsigned kMsgFailedCreateSocket = 11258;      // "Failed to create socket\r\n"
constexpr unsigned kMsgFailedConnect = 11259;           // "Failed to connect\r\n"
constexpr unsigned kMsgFailedSend = 11260;              // "Failed to send request\r\n"
constexpr unsigned kMsgCouldNotResolve = 11420;         // "Could not resolve the name."
constexpr unsigned kMsgComplete = 11421;                // "**complete**"
constexpr unsigned kMsgCancelled = 276;                 // "**cancelled**"
constexpr unsigned kMsgQueryStart = 11261;              // "&Start": Finger's and Whois's button
constexpr unsigned kMsgQueryStop = 11266;               // "&Stop"

// Quote's status texts.
constexpr unsigned kMsgFailedToResolve = 231;           // "failed to resolve %s"
constexpr unsigned kMsgNoAddress = 234;                 // "valid name, no address for %s"
constexpr unsigned kMsgResolvingAddress = 497;          // "Resolving address for %1!s!"
constexpr unsigned kMsgSendingQuery = 499;              // "Sending query to %1!s!"
constexpr unsigned kMsgConnectFailed = 504;             // "Connect failed (%1!u!)"
constexpr unsigned kMsgCreateSocketFailed = 505;        // "Create socket failed (%1!u!)"
constexpr unsigned kMsgCompleted = 478;                 // "completed"

} // namespace corvane
