#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include "main/CToolDlg.h"
#include "main/CToolSheet.h"
#include "shell/CToolPage.h"
#include "settings/QtProfile.h"

namespace corvane {
namespace {

QStringList Captions(const CToolSheet& sheet) { return sheet.Captions(); }

TEST(ToolSheet, AppletsMaskLeavesPagesOut)
{
    struct Case {
        unsigned mask;
        const char* missing;
        int count;
    };
    const Case cases[] = {{0, nullptr, 15}, {0x40, "Quote", 14}, {0x80, "Scan", 14}, {0x400, "Throughput", 14},
                          {0x7ff, "Ping", 4}};
    for (const Case& c : cases) {
        MemoryProfile profile;
        AppContext app{profile, 0, c.mask};
        CToolSheet sheet(app);
        const QStringList captions = Captions(sheet);
        EXPECT_EQ(captions.size(), c.count) << c.mask;
        if (c.missing)
            EXPECT_FALSE(captions.contains(c.missing)) << c.mask;
        EXPECT_EQ(captions.first(), "Info");
        EXPECT_EQ(captions.last(), "About");
    }
    MemoryProfile profile;
    AppContext app{profile};
    CToolSheet all(app);
    EXPECT_EQ(Captions(all), QStringList({"Info", "Time", "HTML", "Ping", "TraceRoute", "Lookup", "Finger",
                                          "Whois", "LDAP", "Quote", "Scan", "SNMP", "WinNet", "Throughput",
                                          "About"}));
}

TEST(ToolSheet, FirstStartShowsAboutAndCloseSavesTheTab)
{
    MemoryProfile profile;
    AppContext app{profile};
    {
        CToolDlg window(app);
        window.show();
        EXPECT_EQ(window.Sheet()->ActiveIndex(), 14);
        EXPECT_EQ(window.Sheet()->ActivePage()->Caption(), "About");
        EXPECT_TRUE(window.Sheet()->ActivePage()->IsInitialised());
        window.Sheet()->SetActiveIndex(3);
        EXPECT_EQ(window.Sheet()->ActivePage()->Caption(), "Ping");
        EXPECT_FALSE(window.statusBar()->findChild<QLabel*>("statusText")->text().isEmpty());
        window.close();
    }
    EXPECT_EQ(profile.GetInt("Settings", "ActiveTool", -1), 3);
    CToolDlg again(app);
    EXPECT_EQ(again.Sheet()->ActivePage()->Caption(), "Ping");
}

TEST(ToolSheet, PagesAreBuiltWhenFirstShown)
{
    MemoryProfile profile;
    AppContext app{profile};
    CToolDlg window(app);
    EXPECT_TRUE(window.findChildren<CToolPage*>().isEmpty());
    window.show();
    ASSERT_EQ(window.findChildren<CToolPage*>().size(), 1);
    EXPECT_EQ(window.findChildren<CToolPage*>().first()->Caption(), "About");
    window.Sheet()->SetActiveIndex(5);
    EXPECT_EQ(window.findChildren<CToolPage*>().size(), 2);
    EXPECT_EQ(window.Sheet()->ActivePage()->Caption(), "Lookup");
}

TEST(ToolSheet, ActiveToolCountsTheTabsPresent)
{
    MemoryProfile profile;
    profile.WriteInt("Settings", "ActiveTool", 9);
    AppContext app{profile, 0, 0x40};
    CToolDlg window(app);
    EXPECT_EQ(window.Sheet()->ActivePage()->Caption(), "Scan");
    profile.WriteInt("Settings", "ActiveTool", 99);
    CToolDlg beyond(app);
    EXPECT_EQ(beyond.Sheet()->ActiveIndex(), 0);
}

// Enter in any field is the page's Start; pressed again while busy, it asks
// the job to stop, and so does Esc. Runs a real ping of 127.0.0.1.
TEST(ToolSheet, EnterStartsAndEnterOrEscStopsTheActivePage)
{
    MemoryProfile profile;
    AppContext app{profile, 0, 0};
    CToolDlg window(app);
    window.show();
    QApplication::setActiveWindow(&window);
    window.Sheet()->SetActiveIndex(window.Sheet()->FindTab("Ping"));
    CToolPage* ping = window.Sheet()->ActivePage();
    ping->findChild<QLineEdit*>("count")->setText("5");
    ping->findChild<QLineEdit*>("delay")->setText("2");
    ping->HostBox()->setEditText("127.0.0.1");
    ping->HostBox()->setFocus();
    QTest::keyClick(ping->HostBox()->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(ping->RunStateValue(), kRunIdle) << "Esc with nothing running does nothing";
    for (Qt::Key stop : {Qt::Key_Return, Qt::Key_Escape}) {
        QTest::keyClick(ping->HostBox()->lineEdit(), Qt::Key_Return);
        ASSERT_TRUE(ping->JobRunning()) << ping->StatusLine()->text().toStdString();
        EXPECT_EQ(ping->StartButton()->text(), "&Stop");
        QTest::keyClick(ping->HostBox()->lineEdit(), stop);
        EXPECT_EQ(ping->RunStateValue(), kRunStop) << stop;
        // The worker marks the run idle on its own thread; the page shows it
        // once the window thread has taken the worker's last notice, a moment
        // later. What the page shows is waited for, not the flag behind it.
        QTRY_COMPARE_WITH_TIMEOUT(ping->StartButton()->text(), QString("&Start"), 10000);
        EXPECT_FALSE(ping->JobRunning());
    }
}

TEST(Settings, JunkOrMissingFilesGiveDefaults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("junk.conf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x01\x02[[[Settings\nActiveTool=banana\n=\n[Ping]\nCount=\xff\xfe\n");
    f.close();
    QtProfile junk(path);
    EXPECT_EQ(junk.GetInt("Settings", "ActiveTool", 14), 14);
    EXPECT_EQ(junk.GetInt("Ping", "Count", 10), 10);
    QtProfile missing(dir.filePath("none/none.conf"));
    EXPECT_EQ(missing.GetInt("Settings", "ActiveTool", 14), 14);
    EXPECT_EQ(missing.GetString("Ping", "Name0", "x"), "x");
}

TEST(Settings, EntriesReadBackWhatWasWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("entries.conf");
    {
        QtProfile p(path);
        p.WriteString("SNMP\\Obj", "1.3.6.1.2.1.1.5.0", "sysName.0");
        p.WriteString("SNMP\\Obj", "sysName.0.1", "deeper");
        p.WriteString("SNMP\\ObjID", "sysName", "1.3.6.1.2.1.1.5");
        p.WriteString("SNMP", "What", "system");
    }
    const QtProfile p(path);   // as after a restart
    const auto entries = p.Entries("SNMP\\Obj");
    const ProfileEntries expected{{"1.3.6.1.2.1.1.5.0", "sysName.0"}, {"sysName.0.1", "deeper"}};
    EXPECT_EQ(entries, expected);
    for (const auto& [entry, text] : entries)
        EXPECT_EQ(p.GetString("SNMP\\Obj", entry), text) << entry;
    EXPECT_TRUE(p.Entries("SNMP\\Trap").empty());
}

TEST(Settings, MachineWideAppletsAndRawSock)
{
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, dir.path());
    EXPECT_FALSE(ReadMachineSettings().keyPresent);
    {
        QSettings system(QSettings::NativeFormat, QSettings::SystemScope, "Halvorn", "Corvane");
        system.setValue("Settings/Applets", 0x40);
        system.setValue("Settings/RawSock", 2);
    }
    const MachineSettings m = ReadMachineSettings();
    EXPECT_TRUE(m.keyPresent);
    EXPECT_EQ(m.applets, 0x40u);
    EXPECT_TRUE(m.hasRawSock);
    EXPECT_EQ(m.rawSock, 2);
}

} // namespace
} // namespace corvane
