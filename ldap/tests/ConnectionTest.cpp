// The receive side of the LDAP connection: messages cut from a byte stream
// however it arrives, the notices the page gets, the bounds on what a server
// may claim, the stop between messages and the answer to a request.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>
#include "LDAPConnection.h"
#include "LdapNotices.h"
#include "TestBer.h"

namespace corvane::test {
namespace {

// Hands out `bytes` `chunk` at a time, then reports the peer closed.
class ScriptedSource {
public:
    ScriptedSource(Bytes bytes, size_t chunk) : m_bytes(std::move(bytes)), m_chunk(chunk) {}
    int operator()(uint8_t* buf, size_t size)
    {
        ++reads;
        const size_t n = std::min({size, m_chunk, m_bytes.size() - m_pos});
        std::copy_n(m_bytes.begin() + std::ptrdiff_t(m_pos), n, buf);
        m_pos += n;
        return int(n);
    }
    size_t Consumed() const { return m_pos; }
    int reads = 0;

private:
    Bytes m_bytes;
    size_t m_chunk;
    size_t m_pos = 0;
};

MessageReader::Source Use(ScriptedSource& s)
{
    return [&s](uint8_t* buf, size_t size) { return s(buf, size); };
}

struct Notice {
    unsigned msg;
    WPARAM w;
    LPARAM l;
    bool operator==(const Notice&) const = default;
};

// A page window that records what the connection tells it.
class PageRecorder {
public:
    PageRecorder()
        : handle(RegisterWindow([this](unsigned msg, WPARAM w, LPARAM l) -> LRESULT {
              notices.push_back({msg, w, l});
              if (onNotice)
                  onNotice(msg, w, l);
              return 0;
          }))
    {
    }
    ~PageRecorder() { UnregisterWindow(handle); }
    WindowHandle handle;
    std::vector<Notice> notices;
    std::function<void(unsigned, WPARAM, LPARAM)> onNotice;
};

TEST(MessageReader, WholeMessagesHoweverTheBytesArrive)
{
    const Bytes big = Entry(2, "uid=big", {{"description", {std::string(10000, 'd')}}});
    const Bytes stream = Cat({BindResponse(1, 0), TlvLong(0x30, Cat({Tlv(0x02, {2}), Tlv(0x42, {})}), 2), big,
                              TlvLong(0x30, Cat({Tlv(0x02, {3}), Tlv(0x42, {})}), 4)});
    for (size_t chunk : {size_t(1), size_t(3), size_t(4096), stream.size()}) {
        SCOPED_TRACE(chunk);
        ScriptedSource source(stream, chunk);
        MessageReader reader;
        std::vector<size_t> sizes;
        std::span<const uint8_t> m;
        while (reader.Next(Use(source), m) == MessageReader::Status::Message)
            sizes.push_back(m.size());
        EXPECT_EQ(sizes, (std::vector<size_t>{BindResponse(1, 0).size(), 9, big.size(), 11}));
        if (chunk == stream.size()) {
            EXPECT_LE(source.reads, 4) << "one read brings several messages";
        }
    }
}

TEST(MessageReader, WhatItRefuses)
{
    struct Case {
        const char* what;
        Bytes bytes;
        MessageReader::Status status;
        size_t mostRead;
    } cases[] = {
        {"not a sequence", Text("garbage"), MessageReader::Status::NotASequence, 7},
        {"a message claiming 20 MiB", Bytes{0x30, 0x84, 0x01, 0x40, 0x00, 0x00, 2, 1, 1}, MessageReader::Status::TooLong,
         9},
        {"five length bytes", Bytes{0x30, 0x85, 0, 0, 0, 0, 3}, MessageReader::Status::TooLong, 7},
        {"closed in the header", Bytes{0x30, 0x84, 0}, MessageReader::Status::Closed, 3},
        {"closed in the message", Bytes{0x30, 0x10, 2, 1, 1}, MessageReader::Status::Closed, 5},
        {"nothing at all", Bytes{}, MessageReader::Status::Closed, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedSource source(c.bytes, 4096);
        MessageReader reader;
        std::span<const uint8_t> m;
        EXPECT_EQ(reader.Next(Use(source), m), c.status);
        EXPECT_LE(source.Consumed(), c.mostRead);
    }
    MessageReader reader;
    std::span<const uint8_t> m;
    EXPECT_EQ(reader.Next([](uint8_t*, size_t) { return -1; }, m), MessageReader::Status::ReadFailed);
}

TEST(LdapConnection, EachMessageIsReportedAndEntriesKept)
{
    PageRecorder page;
    LDAPConnection connection(page.handle);
    const Bytes stream = Cat({Entry(2, "uid=a", {{"cn", {"A"}}}), Message(2, Tlv(0x73, Octets("?"))),
                              Entry(2, "uid=b", {}), SearchDone(2, 0)});
    ScriptedSource source(stream, 5);
    EXPECT_TRUE(connection.ReceiveFrom(Use(source), kOpSearchDone));
    EXPECT_EQ(connection.EntryCount(), 2) << "an entry without attributes is kept";
    EXPECT_EQ(connection.Entry(1).ObjectName(), "uid=b");
    EXPECT_EQ(page.notices, (std::vector<Notice>{
                                {WM_LDAP_RESULT, 0, 0}, {WM_TOOL_STEP, 1, StepValue(true, kOpSearchEntry)},
                                {WM_LDAP_RESULT, 0, 0}, {WM_TOOL_STEP, 1, StepValue(true, kOpNone)},
                                {WM_LDAP_RESULT, 0, 0}, {WM_TOOL_STEP, 2, StepValue(true, kOpSearchEntry)},
                                {WM_LDAP_RESULT, 0, 0}, {WM_TOOL_STEP, 2, StepValue(true, kOpSearchDone)},
                            }));
    connection.ClearEntries();
    EXPECT_EQ(connection.EntryCount(), 0);
}

TEST(LdapConnection, AResultCodeEndsTheOperationAsAFailure)
{
    PageRecorder page;
    LDAPConnection connection(page.handle);
    ScriptedSource source(Cat({BindResponse(1, 49), SearchDone(2, 0)}), 4096);
    EXPECT_FALSE(connection.ReceiveFrom(Use(source), kOpBindResponse));
    EXPECT_FALSE(connection.Bound());
    EXPECT_EQ(page.notices.front(), (Notice{WM_LDAP_RESULT, 49, 0}));
    EXPECT_EQ(page.notices.back(), (Notice{WM_TOOL_STEP, 0, StepValue(false, kOpBindResponse)}));
}

// Messages that arrived together reach the page in one hand-over, each
// notice in order; a stop the page makes is seen once that hand-over is
// done, so the loop ends after the messages already here.
TEST(LdapConnection, AStopEndsTheLoopAfterTheMessagesAlreadyHere)
{
    Bytes stream;
    for (int i = 0; i < 10; ++i)
        stream = Cat({stream, Entry(2, "uid=" + std::to_string(i), {{"cn", {"x"}}})});
    const size_t oneEntry = Entry(2, "uid=0", {{"cn", {"x"}}}).size();
    const struct {
        const char* what;
        size_t chunk;
        int heldAtFirstNotice;
        int entries;
        size_t notices;   // step notices: one a message handled
    } cases[] = {
        {"all in one read", 4096, 10, 10, 11},
        {"one entry a read", oneEntry, 1, 3, 3},
    };
    for (const auto& c : cases) {
        PageRecorder page;
        auto runState = MakeRunState(kRunBusy);
        LDAPConnection connection(page.handle);
        connection.SetCancelFlag(runState);
        std::vector<int> counts;
        int heldAtFirstNotice = -1;
        page.onNotice = [&](unsigned msg, WPARAM count, LPARAM) {
            if (msg != WM_TOOL_STEP)
                return;
            if (heldAtFirstNotice < 0)
                heldAtFirstNotice = connection.EntryCount();
            counts.push_back(int(count));
            if (count == 3)
                runState->store(kRunStop);
        };
        ScriptedSource source(Cat({stream, SearchDone(2, 0)}), c.chunk);
        EXPECT_TRUE(connection.ReceiveFrom(Use(source), kOpSearchDone)) << c.what;
        EXPECT_EQ(heldAtFirstNotice, c.heldAtFirstNotice) << c.what;
        EXPECT_EQ(connection.EntryCount(), c.entries) << c.what;
        EXPECT_EQ(counts.front(), 1) << c.what;
        EXPECT_EQ(counts.size(), c.notices) << c.what;
    }
}

TEST(LdapConnection, MalformedMessagesEndTheReceive)
{
    PageRecorder page;
    LDAPConnection connection(page.handle);
    ScriptedSource source(Cat({Message(2, Tlv(0x64, Cat({Octets("dn"), Octets("stray")}))), SearchDone(2, 0)}),
                          4096);
    EXPECT_FALSE(connection.ReceiveFrom(Use(source), kOpSearchDone));
    EXPECT_TRUE(page.notices.empty());
}

// A request from the server gets "Function not implemented" (52) back.
TEST(LdapConnection, ARequestFromTheServerIsAnswered)
{
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    PageRecorder page;
    LDAPConnection connection(page.handle);
    connection.SetSocket(fds[0]);
    connection.SetWaitMs(2000);
    const Bytes request = Message(9, Tlv(0x60, Cat({Tlv(0x02, {2}), Octets(""), Tlv(0x80, {})})));
    ASSERT_EQ(write(fds[1], request.data(), request.size()), ssize_t(request.size()));
    shutdown(fds[1], SHUT_WR);
    EXPECT_FALSE(connection.ReceiveUntil(kOpSearchDone, 2000));
    EXPECT_EQ(page.notices.front(), (Notice{WM_LDAP_RESULT, 52, 0}));
    uint8_t answer[256];
    const ssize_t n = read(fds[1], answer, sizeof answer);
    const Bytes expected = Open84(0x30, Cat({Tlv(0x02, {9}), Open84(0x61, Cat({Tlv(0x0A, {52}), Octets(""),
                                                                              Octets("Function not implemented")}))}));
    EXPECT_EQ(Bytes(answer, answer + std::max<ssize_t>(n, 0)), expected);
    close(fds[0]);
    close(fds[1]);
}

} // namespace
} // namespace corvane::test
