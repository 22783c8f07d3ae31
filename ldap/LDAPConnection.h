#pragma once
// One LDAP session over a connected TCP socket (the caller opens and closes
// it): an anonymous simple bind, one search and an unbind, each reported to
// the page (LdapNotices.h). Every send and every read waits at most 25 s and
// ends early on a stop: the cancel flag (the page's run state, any value but
// busy) or the job's stop hook.
#include <memory>
#include <string>
#include <vector>
#include "JobStop.h"
#include "LdapMessages.h"
#include "MessageReader.h"
#include "platform/PageMessages.h"

namespace corvane {

constexpr int kLdapWaitMs = 25000;

class LDAPConnection final {
public:
    explicit LDAPConnection(WindowHandle page);
    ~LDAPConnection();
    LDAPConnection(const LDAPConnection&) = delete;
    LDAPConnection& operator=(const LDAPConnection&) = delete;

    void SetSocket(SOCKET s) { m_socket = s; }
    SOCKET Socket() const { return m_socket; }
    // Without it, the connection's own flag, never set.
    void SetCancelFlag(RunStatePtr flag) { m_stop.runState = std::move(flag); }
    void SetStopHook(JobSocketPtr hook) { m_stop.socket = std::move(hook); }
    void SetWaitMs(int ms) { m_waitMs = ms; }   // tests shorten the 25 s

    // The bound flag: true once the server accepted the bind.
    bool Bind(const std::string& name, const std::string& password, int kind);
    bool Search(const std::string& value, const std::string& attribute, const std::string& operatorText,
                const std::string& base);
    void Unbind();
    // Reads, processes and reports messages until one of operation
    // `expected` or a stop. True when the last one's code was 0.
    bool ReceiveUntil(int expected, int timeoutMs);
    // The same over any source of received bytes (the socket's, or a test's).
    bool ReceiveFrom(const MessageReader::Source& source, int expected);
    void ClearEntries();

    bool Bound() const { return m_bound; }
    void SetBound(bool bound) { m_bound = bound; }
    int EntryCount() const { return int(m_entries.size()); }
    const CMsgSearchResponse& Entry(int i) const { return *m_entries.at(size_t(i)); }
    // Takes ownership of a received entry (its Process does this).
    void AdoptEntry(CMsgSearchResponse* entry);
    // Sends all of `bytes` in one timed send. False (last socket error set)
    // when not every byte went.
    bool SendBytes(BerBytes bytes);
    // Why the last receive ended, when it failed.
    MessageReader::Status LastReceiveStatus() const { return m_lastStatus; }

private:
    bool Cancelled() const { return StopRequested(m_stop.runState) || m_stop.Requested(); }
    void Report(std::vector<PageMessage>& notices, int code, int operation) const;

    WindowHandle m_page;
    int m_scratch = 0;
    int m_nextMessageId = 1;
    bool m_bound = false;
    SOCKET m_socket = INVALID_SOCKET;
    JobStop m_stop{MakeRunState(kRunBusy), nullptr, nullptr};
    int m_waitMs = kLdapWaitMs;
    std::vector<std::unique_ptr<CMsgSearchResponse>> m_entries;
    MessageReader m_reader;
    MessageReader::Status m_lastStatus = MessageReader::Status::Message;
};

} // namespace corvane
