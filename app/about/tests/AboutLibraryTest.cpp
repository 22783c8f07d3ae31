// The About library is found beside the program, exports DoAbout by name,
// shows its box modally over the window it is given, and is released after.
#include <gtest/gtest.h>
#include <QTextBrowser>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <dlfcn.h>
#include <functional>
#include "about/AboutLibrary.h"

namespace corvane {
namespace {

// Runs `inspect` on the About box once it is up, then closes it. Bounded: the
// timer gives up after a few seconds' worth of ticks instead of spinning.
class BoxCloser final {
public:
    explicit BoxCloser(std::function<void(QDialog*)> inspect) : m_inspect(std::move(inspect))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start();
    }
    bool Found() const { return m_found; }

private:
    void Tick()
    {
        if (++m_ticks > 500) {
            m_timer.stop();
            return;
        }
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (box == nullptr || box->objectName() != "aboutBox")
            return;
        m_found = true;
        m_timer.stop();
        m_inspect(box);
        box->reject();
    }

    std::function<void(QDialog*)> m_inspect;
    QTimer m_timer;
    int m_ticks = 0;
    bool m_found = false;
};

bool IsLoaded(const QString& path)
{
    void* handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
        dlclose(handle);
    return handle != nullptr;
}

TEST(AboutLibrary, LoadsByNameAndExportsDoAbout)
{
    const QString path = AboutLibraryPath();
    ASSERT_TRUE(path.endsWith("/libcorvane-about.so"));
    void* handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    EXPECT_NE(dlsym(handle, "DoAbout"), nullptr) << "exported under its plain C name";
    dlclose(handle);
    EXPECT_TRUE(AboutLibraryAvailable());
}

TEST(AboutLibrary, ShowsModalTabbedBoxOverTheMainWindowAndUnloads)
{
    QWidget mainWindow;
    mainWindow.setObjectName("mainWindow");
    QStringList tabs;
    QWidget* parent = nullptr;
    bool modal = false;
    QString product;
    BoxCloser closer([&](QDialog* box) {
        parent = box->parentWidget();
        modal = box->isModal();
        auto* tabWidget = box->findChild<QTabWidget*>("aboutTabs");
        for (int i = 0; tabWidget && i < tabWidget->count(); ++i)
            tabs << tabWidget->tabText(i);
        if (auto* text = box->findChild<QLabel*>("productText"))
            product = text->text();
        auto* logo = box->findChild<QLabel*>("logo");
        EXPECT_TRUE(logo && logo->pixmap().size() == QSize(110, 84)) << "the library carries its own logo";
    });
    EXPECT_TRUE(ShowAboutLibrary(&mainWindow));
    // The texts copied out of the box are read after the library is gone: none
    // may point into its unloaded data.
    ASSERT_TRUE(closer.Found());
    EXPECT_EQ(parent, &mainWindow);
    EXPECT_TRUE(modal);
    EXPECT_EQ(tabs, QStringList({"Corvane", "Credits", "Licence"}));
    EXPECT_TRUE(product.contains("Corvane"));
    EXPECT_TRUE(product.contains("Version 2.10"));
    EXPECT_FALSE(IsLoaded(AboutLibraryPath())) << "released right after the call";
}

TEST(AboutLibrary, CreditsNameEveryProtocol)
{
    QWidget mainWindow;
    QString credits;
    BoxCloser closer([&](QDialog* box) {
        if (auto* text = box->findChild<QTextBrowser*>("credits"))
            credits = text->toPlainText();
    });
    EXPECT_TRUE(ShowAboutLibrary(&mainWindow));
    ASSERT_TRUE(closer.Found());
    EXPECT_TRUE(credits.contains("ICMP echo, DNS, LDAP, SNMP, Finger, Whois, HTTP, Time, Quote and Echo"))
        << credits.toStdString();
}

TEST(AboutLibrary, MissingLibraryOrExportIsReportedNotShown)
{
    const QString missing = QApplication::applicationDirPath() + "/libcorvane-absent.so";
    EXPECT_FALSE(AboutLibraryAvailable(missing));
    EXPECT_FALSE(ShowAboutLibrary(nullptr, missing));
    // A real library without the export.
    EXPECT_FALSE(AboutLibraryAvailable("libm.so.6"));
    EXPECT_FALSE(ShowAboutLibrary(nullptr, "libm.so.6"));
}

} // namespace
} // namespace corvane
