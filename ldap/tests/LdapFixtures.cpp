#include "LdapFixtures.h"

#include <chrono>
#include <thread>
#include <unistd.h>

namespace corvane::test {

namespace {

bool ReadExactly(int fd, uint8_t* buf, size_t n, int ms)
{
    for (size_t got = 0; got < n;) {
        if (!Readable(fd, ms))
            return false;
        const ssize_t r = read(fd, buf + got, n - got);
        if (r <= 0)
            return false;
        got += size_t(r);
    }
    return true;
}

} // namespace

Bytes ReadRequest(int fd, int ms)
{
    uint8_t head[2];
    if (!ReadExactly(fd, head, 2, ms))
        return {};
    Bytes out{head[0], head[1]};
    size_t length = head[1];
    if (head[1] & 0x80) {
        Bytes len(head[1] & 0x7F);
        if (len.size() > 4 || !ReadExactly(fd, len.data(), len.size(), ms))
            return {};
        length = 0;
        for (uint8_t b : len)
            length = length << 8 | b;
        out.insert(out.end(), len.begin(), len.end());
    }
    Bytes content(length);
    if (!ReadExactly(fd, content.data(), length, ms))
        return {};
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

bool WriteAll(int fd, const Bytes& bytes)
{
    for (size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + sent, bytes.size() - sent);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

bool ClientClosed(int fd, int ms)
{
    uint8_t b;
    return Readable(fd, ms) && read(fd, &b, 1) == 0;
}

std::unique_ptr<TcpTestServer> StartDirectory(const char* address, Script script)
{
    return std::make_unique<TcpTestServer>(
        [script](int fd, const std::atomic<bool>& stopping) {
            if (!ReadRequest(fd).empty())
                script(fd, stopping);
        },
        address, 389);
}

Script AnswerBind(int code)
{
    return [code](int fd, const std::atomic<bool>&) {
        WriteAll(fd, BindResponse(1, code));
        ClientClosed(fd);
    };
}

Script Send(Bytes bytes, bool thenClose)
{
    return [bytes, thenClose](int fd, const std::atomic<bool>& stopping) {
        WriteAll(fd, bytes);
        for (int i = 0; !thenClose && !stopping && i < 100 && !Readable(fd, 50); ++i) {
        }
    };
}

Script AnswerSearch(std::vector<Bytes> entries, int code)
{
    return [entries, code](int fd, const std::atomic<bool>&) {
        WriteAll(fd, BindResponse(1, 0));
        if (ReadRequest(fd).empty())
            return;
        for (const Bytes& e : entries)
            WriteAll(fd, e);
        WriteAll(fd, SearchDone(2, code));
        ReadRequest(fd);   // the unbind
    };
}

Script StreamEntries()
{
    return [](int fd, const std::atomic<bool>& stopping) {
        WriteAll(fd, BindResponse(1, 0));
        if (ReadRequest(fd).empty())
            return;
        for (int i = 0; i < 500 && !stopping; ++i) {
            if (!WriteAll(fd, Entry(2, "uid=s" + std::to_string(i), {{"cn", {"Stream " + std::to_string(i)}}})))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
}

Script StallAfterBind()
{
    return [](int fd, const std::atomic<bool>& stopping) {
        WriteAll(fd, BindResponse(1, 0));
        ReadRequest(fd);   // the search, never answered
        for (int i = 0; i < 200 && !stopping; ++i)
            if (Readable(fd, 50))
                return;   // the client closed
    };
}

} // namespace corvane::test
