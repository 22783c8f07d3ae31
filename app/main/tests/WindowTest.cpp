// The main window as the user drives it: help, icon, keys, mnemonics, the
// commands of the Edit and File menus and the status bar.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <vector>
#include "main/CToolDlg.h"
#include "main/CToolSheet.h"
#include "platform/Messages.h"
#include "platform/Output.h"
#include "platform/PageMessages.h"
#include "platform/Worker.h"
#include "shell/CFListCtrl.h"
#include "shell/CToolPage.h"
#include "shell/OutputPane.h"

namespace corvane {
namespace {

struct MainWindow : ::testing::Test {
    MemoryProfile profile;
    AppContext app{profile};
    CToolDlg window{app};

    void SetUp() override
    {
        window.show();
        QApplication::setActiveWindow(&window);
    }
    CToolPage* Show(const QString& caption)
    {
        window.Sheet()->SetActiveIndex(window.Sheet()->FindTab(caption));
        return window.Sheet()->ActivePage();
    }
    QMenu* Menu(const QString& title) const
    {
        for (QAction* a : window.menuBar()->actions())
            if (a->text() == title)
                return a->menu();
        return nullptr;
    }
    QAction* Item(const QString& menu, const QString& text) const
    {
        for (QAction* a : Menu(menu)->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    // Opens a menu and closes it again, as a user who looks and changes their mind.
    void GlanceAt(const QString& menu)
    {
        QMenu* m = Menu(menu);
        m->popup(window.mapToGlobal(QPoint(0, 0)));
        m->hide();
    }
};

TEST_F(MainWindow, HelpShowsTheContentsAndEachPagesPlace)
{
    EXPECT_FALSE(window.windowIcon().pixmap(32).isNull());
    Item("&Help", "C&ontents")->trigger();
    auto* browser = window.findChild<QTextBrowser*>("helpBrowser");
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->source(), QUrl("qrc:/help/index.html"));
    EXPECT_TRUE(browser->toPlainText().startsWith("Corvane Help")) << browser->toPlainText().toStdString();

    QTest::mouseClick(Show("Ping")->findChild<QPushButton*>("help"), Qt::LeftButton);
    EXPECT_EQ(browser->source(), QUrl("qrc:/help/ping.html#ctx600"));
    EXPECT_TRUE(browser->toPlainText().contains("Ping tells you whether a host is reachable"));
}

QString Mnemonic(const QString& text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return text[i + 1].toLower();
        ++i;   // "&&" is a plain ampersand
    }
    return {};
}

// What Alt+key may reach while `page` is shown: its visible buttons and
// labelled fields, the window's buttons and the menu bar.
std::multimap<QString, QString> Mnemonics(const CToolDlg& window, const CToolPage& page)
{
    std::multimap<QString, QString> out;
    auto add = [&out](const QString& text) {
        if (const QString key = Mnemonic(text); !key.isEmpty())
            out.emplace(key, text);
    };
    for (QAction* a : window.menuBar()->actions())
        add(a->text());
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        if (b->isVisibleTo(&window) && (page.isAncestorOf(b) || !window.Sheet()->isAncestorOf(b)))
            add(b->text());
    for (QLabel* l : page.findChildren<QLabel*>())
        if (l->buddy() && l->isVisibleTo(&window))
            add(l->text());
    return out;
}

TEST_F(MainWindow, NoTwoControlsOfAPageShareAMnemonic)
{
    for (int i = 0; i < window.Sheet()->count(); ++i) {
        window.Sheet()->SetActiveIndex(i);
        QCoreApplication::processEvents();   // a page built now is shown by the event loop
        CToolPage& page = *window.Sheet()->ActivePage();
        auto* view = page.findChild<QPushButton*>("viewToggle");
        for (int form = 0; form < (view ? 2 : 1); ++form) {
            if (form == 1)
                view->click();
            const auto keys = Mnemonics(window, page);
            for (auto it = keys.begin(); it != keys.end(); it = keys.upper_bound(it->first)) {
                QStringList owners;
                for (auto [k, end] = keys.equal_range(it->first); k != end; ++k)
                    owners << k->second;
                EXPECT_EQ(owners.size(), 1) << page.Caption().toStdString() << ": Alt+" << it->first.toStdString()
                                            << " is " << owners.join(", ").toStdString();
            }
        }
    }
}

TEST_F(MainWindow, CtrlKeysChangeTabsFromAnyField)
{
    struct Case {
        const char* field;
        int key;
        Qt::KeyboardModifiers mods;
        int step;
    };
    const Case cases[] = {
        {"host", Qt::Key_PageDown, Qt::ControlModifier, 1},
        {"host", Qt::Key_PageUp, Qt::ControlModifier, -1},
        {"host", Qt::Key_Tab, Qt::ControlModifier, 1},
        {"host", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
        {"count", Qt::Key_Tab, Qt::ControlModifier, 1},
        {"count", Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, -1},
        {"output", Qt::Key_PageDown, Qt::ControlModifier, 1},
        {"output", Qt::Key_Tab, Qt::ControlModifier, 1},
        {"list", Qt::Key_PageUp, Qt::ControlModifier, -1},
    };
    for (const Case& c : cases) {
        CToolPage* ping = Show("Ping");
        const int at = window.Sheet()->ActiveIndex();
        QWidget* field = c.field == QString("host")     ? ping->HostBox()->lineEdit()
                         : c.field == QString("output") ? static_cast<QWidget*>(ping->Output())
                         : c.field == QString("list")   ? static_cast<QWidget*>(ping->ResultList())
                                                        : ping->OptionWidget(c.field);
        if (field == ping->ResultList())
            ping->ShowResultList(true);
        field->setFocus();
        QTest::keyClick(field, Qt::Key(c.key), c.mods);
        EXPECT_EQ(window.Sheet()->ActiveIndex(), at + c.step) << c.field << " key " << c.key;
        ping->ShowResultList(false);
    }
    window.Sheet()->SetActiveIndex(0);
    QTest::keyClick(window.Sheet()->ActivePage(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(window.Sheet()->ActiveIndex(), window.Sheet()->count() - 1) << "wraps round";
}

TEST_F(MainWindow, CtrlQQuits)
{
    CToolPage* ping = Show("Ping");
    ping->HostBox()->setFocus();
    QTest::keyClick(ping->HostBox()->lineEdit(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(profile.GetInt("Settings", "ActiveTool", -1), window.Sheet()->FindTab("Ping")) << "closed as by Exit";
}

// A menu opened while there was nothing to copy or print leaves its
// shortcuts working once the page has something.
TEST_F(MainWindow, CopyAndPrintShortcutsWorkOnceThereIsSomething)
{
    CToolPage* ping = Show("Ping");
    GlanceAt("&Edit");
    GlanceAt("&File");
    ResultTable& table = *ping->Model().Table();
    table.AddRow({"1", "127.0.0.1", "56", "1", "Success"});
    table.AddRow({"2", "127.0.0.1", "56", "2", "Success"});
    ping->ShowResultList(true);
    CFListCtrl* list = ping->ResultList();
    list->SelectRow(1);
    list->setFocus();
    QApplication::clipboard()->clear();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), list->SelectedRowsText());
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString("#\tIP address\tbytes\tms\tStatus\n2\t127.0.0.1\t56\t2\tSuccess\n"))
        << "the platform's line end, no tab after the last column";

    // An action's shortcut works exactly while the action is enabled; pressing
    // Ctrl+P here would open the system's print dialog.
    EXPECT_TRUE(Item("&File", "&Print...")->isEnabled());
    EXPECT_TRUE(Item("&Edit", "&Copy")->isEnabled());
}

TEST_F(MainWindow, CopyTakesTheSelectedTextOfTheFocusedField)
{
    CToolPage* ping = Show("Ping");
    AppendOutput(ping->OutputWindow(), "Reply from 127.0.0.1\n");
    ping->Output()->Sync();
    ping->Output()->selectAll();
    ping->HostBox()->setEditText("127.0.0.1");
    ping->HostBox()->lineEdit()->setSelection(0, 3);
    ping->HostBox()->setFocus();
    Item("&Edit", "&Copy")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "127");
}

// A menu's hover messages pass over the page's description.
TEST_F(MainWindow, ThePageDescriptionStaysInTheStatusBar)
{
    Show("Ping");
    auto* text = window.statusBar()->findChild<QLabel*>("statusText");
    ASSERT_TRUE(text);
    const QString description = QString::fromStdString(Message(1235));
    EXPECT_EQ(text->text(), description);
    for (const char* tip : {"", "a hint"}) {
        QStatusTipEvent hover{QString(tip)};
        QApplication::sendEvent(&window, &hover);
        EXPECT_EQ(text->text(), description);
        EXPECT_TRUE(text->isVisible());
    }
}


// A copy from the report and one from the list end their lines alike.
TEST_F(MainWindow, CopiesFromTheReportUseThePlatformLineEndToo)
{
    CToolPage* ping = Show("Ping");
    AppendOutput(ping->OutputWindow(), "first\tline\r\nsecond line\r\n");
    ping->Output()->Sync();
    ping->Output()->setFocus();
    ping->Output()->selectAll();
    QApplication::clipboard()->clear();
    window.Copy();
    EXPECT_EQ(QApplication::clipboard()->text(), "first\tline\nsecond line\n");
}

// Tab goes through a page as it reads: host, the options row by row, the
// buttons, then the results.
TEST_F(MainWindow, TabFollowsThePagesVisualOrder)
{
    CToolPage* ping = Show("Ping");
    std::vector<QWidget*> expected = {ping->HostBox(),
                                      ping->OptionWidget("count"),
                                      ping->OptionWidget("delay"),
                                      ping->findChild<QWidget*>("viewToggle"),
                                      ping->OptionWidget("size"),
                                      ping->OptionWidget("timeout"),
                                      ping->findChild<QWidget*>("start"),
                                      ping->findChild<QWidget*>("clear"),
                                      ping->findChild<QWidget*>("help"),
                                      ping->Output()};
    ping->HostBox()->setFocus();
    QApplication::processEvents();
    for (size_t i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QWidget* owner = focus;
        while (owner && std::find(expected.begin(), expected.end(), owner) == expected.end())
            owner = owner->parentWidget();
        EXPECT_EQ(owner, expected[i]) << "step " << i << ": " << focus->metaObject()->className() << " "
                                      << focus->objectName().toStdString();
    }
}

// The output pane shows where the keyboard is: a cursor while it has focus.
TEST_F(MainWindow, TheOutputPaneShowsItsFocus)
{
    OutputPane* pane = Show("Ping")->Output();
    EXPECT_TRUE(pane->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    EXPECT_GT(pane->cursorWidth(), 0);
}

// Switching views or clearing never moves the controls around them.
TEST_F(MainWindow, LayoutKeepsItsPlaceWhenCaptionsAndTotalsChange)
{
    CToolPage* ping = Show("Ping");
    auto* view = ping->findChild<QPushButton*>("viewToggle");
    auto* start = ping->findChild<QPushButton*>("start");
    QApplication::processEvents();
    const int viewWidth = view->width();
    const int startWidth = start->width();
    const QRect size = ping->OptionWidget("size")->geometry();
    QTest::mouseClick(view, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(view->width(), viewWidth);
    EXPECT_EQ(ping->OptionWidget("size")->geometry(), size);
    QTest::mouseClick(view, Qt::LeftButton);
    start->setText("&Stop");
    QApplication::processEvents();
    EXPECT_EQ(start->width(), startWidth);
    start->setText("&Start");

    SetWindowText(ping->StatusWindow(), "3 packets sent; 3 packets received; 0% lost.\r\n"
                                        "Round trip times (ms): Minimum: 0, Maximum: 1, Average: 0");
    QApplication::processEvents();
    const int paneTop = ping->Output()->geometry().top();
    ping->Clear();
    QApplication::processEvents();
    EXPECT_EQ(ping->Output()->geometry().top(), paneTop) << "the empty totals line keeps its place";
}

// Enter in an open drop-down list picks the item and closes the list, and
// starts nothing, however the press reaches the window after the list closed;
// the next Enter starts as before.
TEST_F(MainWindow, EnterInAnOpenDropDownOnlyClosesIt)
{
    CToolPage* lookup = Show("Lookup");
    auto* type = qobject_cast<QComboBox*>(lookup->OptionWidget("queryType"));
    ASSERT_NE(type, nullptr);
    // A start asks a name server of this test's own address, where nothing answers.
    lookup->HostBox()->setEditText("corvane.example");
    lookup->Model().Options().SetText("server", "127.0.56.2");
    int started = 0;
    QObject::connect(lookup, &CToolPage::jobStarted, [&] { ++started; });
    type->setFocus();
    type->showPopup();
    QApplication::processEvents();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(type->view(), Qt::Key_Down);
    QTest::keyPress(type->view(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Enter closes the list";
    // The same press, as some systems deliver it again to the window's focus.
    QTest::keyPress(type, Qt::Key_Return);
    QTest::keyRelease(type, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(lookup->JobRunning());
    QTest::keyClick(type, Qt::Key_Return);
    EXPECT_EQ(started, 1) << "Enter on a closed list starts the page";
    if (lookup->JobRunning()) {
        lookup->Model().RequestStop();
        WaitForWorkers(std::chrono::seconds(5), [] { QApplication::processEvents(); });
    }
}

} // namespace
} // namespace corvane
