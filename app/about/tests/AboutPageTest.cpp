// The About page as the user sees it: its labels and buttons, the report in
// its pane, and what the two buttons do when the system says no.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <chrono>
#include "platform/Worker.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextOption>
#include <fstream>
#include "about/CAbout.h"
#include "platform/Profile.h"
#include "shell/MessageBox.h"
#include "shell/OutputPane.h"

namespace corvane {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class AboutPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_services.libraryAvailable = [this] { return m_libraryAvailable; };
        m_services.showLibrary = [this](QWidget* window) {
            m_libraryShownOver = window;
            return m_libraryAvailable;
        };
        m_services.openUrl = [this](const QUrl& url) {
            m_opened << url;
            return m_openSucceeds;
        };
        ClientInfoSources& info = m_services.clientInfo;
        info.socketLayer = [] {
            SocketLayerInfo s;
            s.description = "Linux 6.1.0 (x86_64), GNU C Library 2.36";
            s.status = "Running";
            s.maxSockets = 1024;
            s.maxDatagram = 65507;
            s.versionMajor = s.highestMajor = 2;
            s.versionMinor = s.highestMinor = 36;
            return s;
        };
        info.hostName = [] { return std::string("lonely"); };
        info.interfaces = [] { return std::vector<InterfaceEntry>{{"eth0", false, "255.255.255.0", "10.0.0.7"}}; };
        info.mtu = [](const std::string&) { return std::optional<int>(1500); };
        info.diskSpace = [](const std::string&) { return DiskSpace{DiskSpace::State::Free, 2048}; };
        info.numberFormat = [] { return NumberFormat{",", "\3"}; };
        info.resolvConfPath = Write("resolv.conf", "domain lan.example\nnameserver 10.0.0.53\n");
        info.routePath = Write("route", "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n"
                                        "eth0\t00000000\t0100000A\t0003\t0\t0\t0\t00000000\t0\t0\t0\n");
        info.meminfoPath = Write("meminfo", "MemAvailable: 7654321 kB\n");
        info.mountsPath = Write("mounts", "/dev/vda / ext4 rw 0 0\n");
    }
    void TearDown() override { SetMessagesToStderr(false); }

    std::string Write(const char* name, const std::string& text)
    {
        const std::string path = m_dir.filePath(name).toStdString();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    CAbout& Page()
    {
        if (!m_page) {
            m_page = std::make_unique<CAbout>(m_app);
            m_page->SetServices(m_services);
            m_page->EnsureInitialised();
            // The report is written by a worker.
            WaitForWorkers(std::chrono::seconds(10), [] { QCoreApplication::processEvents(); });
        }
        return *m_page;
    }
    template <typename T>
    T* Child(const char* name)
    {
        T* child = Page().findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    std::string ReportText() { return Page().Output()->Text(); }

    QTemporaryDir m_dir;
    MemoryProfile m_profile;
    AppContext m_app{m_profile};
    CAbout::Services m_services;
    bool m_libraryAvailable = true;
    bool m_openSucceeds = true;
    QWidget* m_libraryShownOver = nullptr;
    QList<QUrl> m_opened;
    std::unique_ptr<CAbout> m_page;
};

TEST_F(AboutPageTest, ShowsProductVersionAndLogo)
{
    EXPECT_EQ(Page().PrintTitle(), "Client Info");
    EXPECT_EQ(Page().Caption(), "About");
    EXPECT_FALSE(Page().Description().isEmpty()) << "the legal notice for the status bar";
    const QString version = Child<QLabel>("version")->text();
    EXPECT_TRUE(QRegularExpression(R"(^Corvane, 2\.10, \d\d\.\d\d\.\d\d$)").match(version).hasMatch())
        << version.toStdString();
    QLabel* logo = Child<QLabel>("logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->pixmap().size(), QSize(110, 84));
    EXPECT_TRUE(logo->pixmap().hasAlphaChannel()) << "drawn transparently";
}

TEST_F(AboutPageTest, ReportListsItsLinesInOrder)
{
    const std::string expected =
        "Socket Layer:\tLinux 6.1.0 (x86_64), GNU C Library 2.36\r\n"
        "Socket Status:\tRunning\r\n"
        "C Library Version:\t2.36 / 2.36\r\n"
        "Socket Limits:\t1024 (UDP:65507)\r\n"
        "Local Hostname:\tlonely\r\n"
        "Local IP Address:\t10.0.0.7\r\n"
        "Domain:\tlan.example\r\n"
        "Name Server(s):\t10.0.0.53\r\n"
        "Default Gateway:\t10.0.0.1\r\n"
        "Netmask:\t255.255.255.0\r\n"
        "MTU:\t1500\r\n"
        "Free memory:\t7,654,321 KB\r\n"
        "Disk space on /:\t2,048 KB Free\r\n";
    EXPECT_EQ(ReportText(), expected);
}

TEST_F(AboutPageTest, EveryLabelEndsBeforeTheFirstTabStop)
{
    OutputPane* pane = Page().Output();
    const QList<QTextOption::Tab> tabs = pane->document()->defaultTextOption().tabs();
    ASSERT_EQ(tabs.size(), 3);
    EXPECT_LT(tabs[0].position, tabs[1].position);
    EXPECT_LT(tabs[1].position, tabs[2].position);
    const QFontMetricsF metrics(pane->font());
    for (const QString& line : QString::fromStdString(ReportText()).split("\r\n", Qt::SkipEmptyParts)) {
        const QString label = line.section('\t', 0, 0);
        EXPECT_LT(metrics.horizontalAdvance(label), tabs[0].position) << label.toStdString();
    }
}

TEST_F(AboutPageTest, ProductInfoShowsTheLibraryBoxOverTheMainWindow)
{
    QPushButton* button = Child<QPushButton>("productInfo");
    EXPECT_EQ(button->text(), "Product Info");
    button->click();
    EXPECT_EQ(m_libraryShownOver, Page().window());
    EXPECT_TRUE(m_opened.isEmpty());
}

TEST_F(AboutPageTest, WithoutTheLibraryProductInfoOpensTheMakersPage)
{
    m_libraryAvailable = false;
    QPushButton* button = Child<QPushButton>("productInfo");
    EXPECT_EQ(button->text(), "https://corvane.example/") << "keeps the web address as its caption";
    button->click();
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened[0], QUrl("https://corvane.example/"));
}

TEST_F(AboutPageTest, ButtonsReportWhatTheSystemCouldNotOpen)
{
    struct Case {
        const char* button;
        const char* url;
        const char* message;
    };
    const Case cases[] = {
        {"productInfo", "https://corvane.example/", "Failed to start default browser."},
        {"supportMail", "mailto:support@corvane.example", "Failed to start mail subsystem."},
    };
    m_libraryAvailable = false;
    m_openSucceeds = false;
    SetMessagesToStderr(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        m_opened.clear();
        ::testing::internal::CaptureStderr();
        Child<QPushButton>(c.button)->click();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string(c.message) + "\n");
        ASSERT_EQ(m_opened.size(), 1);
        EXPECT_EQ(m_opened[0].toString(), c.url);
    }
}

TEST_F(AboutPageTest, SupportMailOpensTheMailAddressQuietly)
{
    SetMessagesToStderr(true);
    ::testing::internal::CaptureStderr();
    Child<QPushButton>("supportMail")->click();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened[0].scheme(), "mailto");
    EXPECT_EQ(m_opened[0].path(), "support@corvane.example");
}

TEST_F(AboutPageTest, StartRunsNothing)
{
    const std::string before = ReportText();
    Page().StartOrStop();
    EXPECT_FALSE(Page().JobRunning());
    EXPECT_FALSE(Page().LastStartRan());
    EXPECT_EQ(ReportText(), before);
}

} // namespace
} // namespace corvane
