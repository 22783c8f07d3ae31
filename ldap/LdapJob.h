#pragma once
// One LDAP search as a worker job: find the server, connect to TCP 389,
// bind anonymously, search, unbind, with the progress and failure texts in
// the page's status line. Rows come from the page's handling of the
// connection's notices (LdapNotices.h), which reads the newest entry of the
// running connection while the worker waits.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include "JobStop.h"
#include "TextJob.h"

namespace corvane {

class LDAPConnection;

constexpr uint16_t kLdapPort = 389;

// The page's pointer to the connection of the running search (null when
// none runs). The worker sets and clears it outside its notices, so a
// handler that reads it while the worker waits finds it steady.
using ConnectionSlot = std::shared_ptr<std::atomic<LDAPConnection*>>;
// Set by the page when it showed a result code's text; a failed search then
// keeps that text instead of "Search failed".
using ResultShownFlag = std::shared_ptr<std::atomic<bool>>;

struct LdapJob {
    WindowHandle page = 0;     // notices: LdapNotices.h, and the start and end of TextJob.h
    WindowHandle status = 0;   // progress and failure texts
    std::string server;        // after GetValidHost
    std::string value;
    std::string attribute;     // after the field's mapping
    std::string operatorText;
    std::string searchRoot;    // the base of the search ("" the server's default)
    uint16_t port = kLdapPort;
    int waitMs = 25000;        // each send and receive
    RunStatePtr runState;
    JobSocketPtr socket;       // the stop hook
    ConnectionSlot connection;
    ResultShownFlag resultShown;
};

bool StartLdapJob(LdapJob job);
// Answered when the search ran to its end with code 0.
TextJobResult RunLdapJob(const LdapJob& job);

} // namespace corvane
