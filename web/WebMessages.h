#pragma once
// The numbered messages of the HTML page (resources/messages/web.tsv).
namespace corvane {

constexpr unsigned kMsgHtmlDescription = 1244;   // "View HTTP header and data."
constexpr unsigned kMsgInvalidUrl = 11470;       // "Invalid HTTP URL format\nhttp://hostname/page"
constexpr unsigned kMsgNameNotResolved = 11471;  // "Name not resolved\r\n"
constexpr unsigned kMsgNotVerified = 11472;      // "Certificate not verified: %s\r\n"
constexpr unsigned kMsgTlsFailed = 11473;        // "TLS handshake failed: %s\r\n"
constexpr unsigned kMsgSendFailed = 11474;       // "Send failed (%1!u!)"
constexpr unsigned kMsgNothingReceived = 11475;  // "Nothing received (%1!u!)"
constexpr unsigned kMsgConnectFailed = 504;      // "Connect failed (%1!u!)"
constexpr unsigned kMsgSocketFailed = 505;       // "Create socket failed (%1!u!)"

} // namespace corvane
