// Host look-up through the platform resolver. Names that only DNS could
// answer are looked up from a thread in a network namespace of its own, with
// nothing but a dormant loopback, so no query leaves the machine.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sched.h>
#include <functional>
#include <memory>
#include <thread>

#include "platform/HostLookup.h"
#include "platform/Output.h"
#include "platform/SocketLayer.h"

namespace corvane {
namespace {

// Runs fn on a thread moved into a new, empty network namespace. False when
// that is not permitted (not root).
bool RunWithoutNetwork(const std::function<void()>& fn)
{
    bool isolated = false;
    std::thread([&] {
        isolated = unshare(CLONE_NEWNET) == 0;
        if (isolated)
            fn();
    }).join();
    return isolated;
}

TEST(IsDottedAddress, Forms)
{
    const std::pair<const char*, bool> cases[] = {
        {"127.0.0.1", true}, {"0.0.0.0", true},      {"255.255.255.255", true}, {"1.2.3", false},
        {"256.1.1.1", false}, {"1.2.3.4.5", false}, {"localhost", false},      {"", false},
        {" 127.0.0.1", false}, {"127.0.0.1 ", false}, {"127.0.0.1x", false},
    };
    for (auto [text, dotted] : cases)
        EXPECT_EQ(IsDottedAddress(text), dotted) << '"' << text << '"';
    EXPECT_FALSE(IsDottedAddress(std::string_view("127.0.0.1\0", 10)));
}

TEST(ResolveHost, DottedTextIsUsedAsItIs)
{
    sockaddr_in a{};
    a.sin_port = htons(4242);
    // Works without any resolver: no look-up is made for dotted text.
    bool ok = false;
    if (!RunWithoutNetwork([&] { ok = ResolveHost(a, "127.0.0.2"); }))
        ok = ResolveHost(a, "127.0.0.2");
    ASSERT_TRUE(ok);
    EXPECT_EQ(a.sin_family, AF_INET);
    EXPECT_EQ(a.sin_addr.s_addr, htonl(0x7F000002));
    EXPECT_EQ(a.sin_port, htons(4242));
}

TEST(ResolveHost, Localhost)
{
    sockaddr_in a{};
    ASSERT_TRUE(ResolveHost(a, "localhost"));
    EXPECT_EQ(a.sin_family, AF_INET);
    EXPECT_EQ(ntohl(a.sin_addr.s_addr) >> 24, 127u);
}

TEST(ResolveHost, UnknownNameFails)
{
    sockaddr_in a{};
    a.sin_addr.s_addr = htonl(0x01020304);
    bool ok = true;
    int error = 0;
    if (!RunWithoutNetwork([&] {
            ok = ResolveHost(a, "no-such-host.invalid");
            error = LastSocketError();
        }))
        GTEST_SKIP() << "needs a private network namespace (root)";
    EXPECT_FALSE(ok);
    EXPECT_NE(error, 0);
    EXPECT_EQ(a.sin_addr.s_addr, htonl(0x01020304));
}

TEST(ResolveHost, EmptyTextFails)
{
    sockaddr_in a{};
    EXPECT_FALSE(ResolveHost(a, ""));
}

// ---- the host report -------------------------------------------------------------

class HostReportTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_output = RegisterOutputPane(m_buffer, nullptr);
        m_status = RegisterWindow([this](unsigned msg, WPARAM, LPARAM lParam) -> LRESULT {
            if (msg == WM_SETTEXT)
                m_statusText = reinterpret_cast<const char*>(lParam);
            return 0;
        });
    }
    void TearDown() override
    {
        UnregisterOutputPane(m_output);
        UnregisterWindow(m_status);
    }

    std::shared_ptr<OutputBuffer> m_buffer = std::make_shared<OutputBuffer>();
    WindowHandle m_output = 0;
    WindowHandle m_status = 0;
    std::string m_statusText;
};

TEST_F(HostReportTest, ForwardLookupOfLocalhost)
{
    ASSERT_TRUE(ReportHostEntry("localhost", m_output, m_status));
    EXPECT_EQ(m_statusText, "looking up localhost");
    const std::string text = m_buffer->Text();
    EXPECT_EQ(text.rfind("Official name: ", 0), 0u) << text;
    EXPECT_NE(text.find("\r\nIP address: 127.0.0.1\r\n"), std::string::npos) << text;
}

TEST_F(HostReportTest, ReverseLookupOfLoopback)
{
    ASSERT_TRUE(ReportHostEntry("127.0.0.1", m_output, m_status));
    EXPECT_EQ(m_statusText, "looking up 127.0.0.1");
    const std::string text = m_buffer->Text();
    EXPECT_EQ(text.rfind("Official name: ", 0), 0u) << text;
    EXPECT_EQ(text.find("Official name: \r\n"), std::string::npos) << "a name was found";
    EXPECT_NE(text.find("IP address: 127.0.0.1\r\n"), std::string::npos) << text;
}

TEST_F(HostReportTest, Failures)
{
    bool forward = true, reverse = true;
    if (!RunWithoutNetwork([&] {
            forward = ReportHostEntry("no-such-host.invalid", m_output, 0);
            reverse = ReportHostEntry("198.51.100.7", m_output, 0);
        }))
        GTEST_SKIP() << "needs a private network namespace (root)";
    EXPECT_FALSE(forward);
    EXPECT_FALSE(reverse);
    EXPECT_EQ(m_buffer->Text(), "Failed to resolve name no-such-host.invalid\r\n"
                                "Failed to resolve address 198.51.100.7\r\n");
    EXPECT_TRUE(m_statusText.empty());
}

in_addr Address(const char* dotted)
{
    in_addr a{};
    inet_pton(AF_INET, dotted, &a);
    return a;
}

TEST(HostReport, Layout)
{
    EXPECT_EQ(HostReport("gw.example", {Address("198.51.100.1"), Address("198.51.100.2")}, {"gw", "router"}),
              "Official name: gw.example\r\n"
              "IP address: 198.51.100.1\r\n"
              "         198.51.100.2\r\n"
              "Aliases: gw\r\n"
              "         router\r\n");
    EXPECT_EQ(HostReport("lone", {Address("198.51.100.9")}, {}),
              "Official name: lone\r\n"
              "IP address: 198.51.100.9\r\n");
}

TEST(HostReport, NamesFromTheNetworkAreShownEscaped)
{
    EXPECT_EQ(HostReport("evil\x1b[2J\xe2\x80\xae" "moc.example", {Address("198.51.100.9")}, {"a\x9b" "b"}),
              "Official name: evil<27>[2J<8238>moc.example\r\n"
              "IP address: 198.51.100.9\r\n"
              "Aliases: a<155>b\r\n");
}

TEST(HostReport, KeepsWholeLinesWithin1023Characters)
{
    std::vector<in_addr> addresses;
    for (int i = 1; i <= 60; ++i)
        addresses.push_back(Address(("203.0.113." + std::to_string(i)).c_str()));
    const std::string report = HostReport("many.example", addresses, {"never-shown"});
    EXPECT_LE(report.size(), 1023u);
    EXPECT_GT(report.size(), 1023u - 40);
    EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
    EXPECT_EQ(report.find("Aliases"), std::string::npos);
    EXPECT_NE(report.find("         203.0.113.2\r\n"), std::string::npos);
}

} // namespace
} // namespace corvane
