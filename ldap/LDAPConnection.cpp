#include "LDAPConnection.h"

#include "LdapNotices.h"
#include "MessageFactory.h"
#include "StoppableWaits.h"

namespace corvane {
namespace {

// Enough to spare the page most hand-overs, few enough to keep it lively.
constexpr size_t kNoticesAtOnce = 256;

} // namespace

LDAPConnection::LDAPConnection(WindowHandle page) : m_page(page) {}

LDAPConnection::~LDAPConnection() { ClearEntries(); }

void LDAPConnection::ClearEntries() { m_entries.clear(); }

void LDAPConnection::AdoptEntry(CMsgSearchResponse* entry) { m_entries.emplace_back(entry); }

bool LDAPConnection::SendBytes(BerBytes bytes)
{
    const int sent = SendUnlessStopped(m_socket, bytes.data(), bytes.size(), m_waitMs, m_stop);
    return sent >= 0 && size_t(sent) == bytes.size();
}

// A message's result and step notices, queued for the page.
void LDAPConnection::Report(std::vector<PageMessage>& notices, int code, int operation) const
{
    notices.push_back({WM_LDAP_RESULT, WPARAM(code), 0});
    notices.push_back({WM_TOOL_STEP, WPARAM(EntryCount()), StepValue(code == 0, operation)});
}

bool LDAPConnection::ReceiveUntil(int expected, int timeoutMs)
{
    return ReceiveFrom(
        [&](uint8_t* buf, size_t size) { return RecvUnlessStopped(m_socket, buf, size, timeoutMs, m_stop); },
        expected);
}

// The notices of messages that arrived together go to the page in one
// hand-over: the page sees each in order, as if sent one by one, and the
// entries they name stay put while it looks, as this thread waits.
bool LDAPConnection::ReceiveFrom(const MessageReader::Source& read, int expected)
{
    std::vector<PageMessage> notices;
    auto handOver = [&] {
        if (!notices.empty())
            SendPageMessages(m_page, notices);
        notices.clear();
    };
    int code = 0;
    for (;;) {
        if (!notices.empty() && (!m_reader.NextIsHere() || notices.size() >= kNoticesAtOnce)) {
            handOver();
            if (Cancelled())   // the page stopped while it looked
                break;
        }
        BerBytes bytes;
        m_lastStatus = m_reader.Next(read, bytes);
        std::unique_ptr<CMsgBase> message =
            m_lastStatus == MessageReader::Status::Message ? CreateFromBytes(bytes) : nullptr;
        if (!message) {
            handOver();
            return false;
        }
        code = message->Process(*this);
        const int operation = message->Operation();
        if (!message->DisposeAfterUse())
            message.release();   // the connection holds it now (AdoptEntry)
        Report(notices, code, operation);
        if (operation == expected || Cancelled())
            break;
    }
    handOver();
    return code == 0;
}

bool LDAPConnection::Bind(const std::string& name, const std::string& password, int kind)
{
    CMsgBindRequest request;
    request.SetMessageId(m_nextMessageId++);
    request.version = 2;
    request.name = name;
    request.password = password;
    request.kind = kind;
    m_scratch = 0;
    const bool result = request.Send(*this) && ReceiveUntil(kOpBindResponse, m_waitMs) && m_bound;
    SendPageMessage(m_page, WM_TOOL_JOB, 0, StepValue(result, kLdapStepBind));
    return result;
}

bool LDAPConnection::Search(const std::string& value, const std::string& attribute,
                            const std::string& operatorText, const std::string& base)
{
    CMsgSearchRequest request;
    request.SetMessageId(m_nextMessageId++);
    request.Set(value, attribute, operatorText, base);
    ClearEntries();
    m_scratch = 0;
    const bool result = request.Send(*this) && ReceiveUntil(kOpSearchDone, m_waitMs);
    SendPageMessage(m_page, WM_TOOL_JOB, 0, StepValue(result, kLdapStepSearch));
    return result;
}

void LDAPConnection::Unbind()
{
    CMsgUnbindRequest request;
    request.SetMessageId(m_nextMessageId++);
    if (request.Send(*this))
        m_bound = false;
    SendPageMessage(m_page, WM_TOOL_JOB, 0, kLdapStepUnbind);
}

} // namespace corvane
