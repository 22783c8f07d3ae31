// The views a page builds from its model's declarations: radio groups, enable
// rules, values without a control, a tool's row menu with a greyed item, the
// double-click that mails only from a list with a mail column, the form of
// fields, the tree and the second pane, two status lines, rows from many
// threads and timers on the window's loop.
#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <thread>
#include "shell/CFListCtrl.h"
#include "shell/CToolPage.h"
#include "shell/FieldFormView.h"
#include "shell/OutputPane.h"
#include "shell/QtTimers.h"
#include "shell/ResultTreeView.h"

namespace corvane {
namespace {

const std::vector<ChoiceItem> kHow = {{"&Get", 0}, {"Get &Next", 1}, {"Get All &Subitems", 2}};

class ViewsModel final : public ToolModel {
public:
    ViewsModel(AppContext& app, bool mail) : ToolModel(app, [] {
        ToolInfo info{"Views", 0, 0, "Views"};
        info.statusLines = 2;
        return info;
    }())
    {
        Options().Declare(RadioOption("how", "", "How", kHow, 1));
        Options().Declare(FlagOption("ports", "Scan &Ports", ""));
        OptionDeclaration port = NumberOption("port1", "Port&1:", "", 20, 0, 65535);
        port.enabledBy = "ports";
        Options().Declare(port);
        OptionDeclaration root = TextOption("root", "Search Root", "");
        root.hasControl = false;
        Options().Declare(root);
        ResultTable& t = EnableTable(ResultForm::Switchable);
        t.AddColumn("Name", ColumnAlign::Left, 80);
        t.AddColumn("Mail", ColumnAlign::Left, 80);
        if (mail)
            t.SetMailColumn(1);
        EnableSecondPane();
        ResultTree& tree = EnableTree();
        const int mib = tree.AddNode(ResultTree::kRoot, "mib-2", "1.3.6.1.2.1");
        tree.AddNode(mib, "system", "1.3.6.1.2.1.1");
    }
    std::vector<int> activated;
    std::vector<int> chosenNodes;
    std::vector<std::pair<int, int>> menuChoices;
    std::vector<int> deleted;
    std::atomic<int> rowsOffWindowThread{0};
    std::thread::id windowThread = std::this_thread::get_id();

    std::vector<RowMenuItem> RowMenuItems(int row) const override
    {
        RowMenuItem sync{"&Sync Clock to Remote Time", 2};
        sync.greyed = Table()->Row(row).data == 1;
        return {{"&Update Time from Server", 1}, sync, RowMenuSeparator(), {"&Remove", 3}};
    }
    void OnRowMenuItem(int row, int id) override { menuChoices.emplace_back(row, id); }
    void OnRowActivated(int row) override { activated.push_back(row); }
    void OnRowDeleteKey(int row) override { deleted.push_back(row); }
    void OnTreeItemChosen(int id) override { chosenNodes.push_back(id); }
    std::string ViewButtonCaption(bool alternate) const override { return alternate ? "&Report View" : "&List View"; }

protected:
    bool StartJob() override { return false; }
    LRESULT OnPageMessage(unsigned msg, WPARAM w, LPARAM l) override
    {
        if (msg != WM_TOOL_RESULT)
            return ToolModel::OnPageMessage(msg, w, l);
        if (std::this_thread::get_id() != windowThread)
            ++rowsOffWindowThread;
        Table()->AddRow({std::to_string(w), ""});
        return 0;
    }
};

// Receives mailto: addresses instead of the desktop.
class MailCatcher final : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// A tool's page: places the options it shows.
class ViewsPage final : public CToolPage {
public:
    explicit ViewsPage(std::unique_ptr<ToolModel> model) : CToolPage(std::move(model))
    {
        AddOptionControl("how", 0, 0, 3);
        AddOptionControl("ports", 1, 0);
        AddOptionControl("port1", 1, 1);
        EXPECT_EQ(AddOptionControl("root", 2, 0), nullptr);
    }
};

struct FrameworkViews : ::testing::Test {
    MemoryProfile profile;
    AppContext app{profile};
    std::unique_ptr<CToolPage> page;
    ViewsModel& Model() { return static_cast<ViewsModel&>(page->Model()); }
    void Make(bool mail = false)
    {
        page = std::make_unique<ViewsPage>(std::make_unique<ViewsModel>(app, mail));
        page->EnsureInitialised();
    }
    template <typename T> T* Find(const char* name) { return page->findChild<T*>(name); }
};

TEST_F(FrameworkViews, ARadioGroupIsBoundBothWays)
{
    Make();
    auto* get = Find<QRadioButton>("how0");
    auto* next = Find<QRadioButton>("how1");
    ASSERT_TRUE(get && next);
    EXPECT_TRUE(next->isChecked()) << "the default item";
    get->click();
    EXPECT_EQ(Model().Options().RadioCode("how"), 0);
    Model().Options().SetText("how", "Get All &Subitems");
    EXPECT_TRUE(Find<QRadioButton>("how2")->isChecked());
    EXPECT_FALSE(get->isChecked());
}

TEST_F(FrameworkViews, AnEnableRuleAndAValueWithoutAControl)
{
    Make();
    auto* ports = Find<QCheckBox>("ports");
    auto* port = Find<QLineEdit>("port1");
    ASSERT_TRUE(ports && port);
    EXPECT_FALSE(port->isEnabled());
    ports->click();
    EXPECT_TRUE(port->isEnabled());
    EXPECT_EQ(Find<QWidget>("root"), nullptr);
}

TEST_F(FrameworkViews, TheToolsRowMenuInItsOrderWithAGreyedItem)
{
    Make();
    Model().Table()->AddRow({"time-a", ""});
    Model().Table()->AddRow({"time-b", ""}, 1);
    for (int row : {0, 1}) {
        QMenu menu;
        page->ResultList()->FillMenu(menu, row);
        const auto actions = menu.actions();
        ASSERT_EQ(actions.size(), 4);
        EXPECT_EQ(actions[0]->text(), "&Update Time from Server");
        EXPECT_TRUE(actions[2]->isSeparator());
        EXPECT_EQ(actions[1]->isEnabled(), row == 0) << "greyed while suspended";
        actions[3]->trigger();
    }
    EXPECT_EQ(Model().menuChoices, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}}));
}

TEST_F(FrameworkViews, ADoubleClickMailsOnlyFromAListWithAMailColumn)
{
    MailCatcher catcher;
    QDesktopServices::setUrlHandler("mailto", &catcher, "open");
    for (bool mail : {false, true}) {
        Make(mail);
        Model().Table()->AddRow({"Ann", "ann,eve@example.test?cc=eve@example.test&body=x"});
        CFListCtrl* list = page->ResultList();
        list->SelectRow(0);
        emit list->itemDoubleClicked(list->topLevelItem(0), 0);
        EXPECT_EQ(Model().activated.size(), mail ? 0u : 1u);
    }
    QDesktopServices::unsetUrlHandler("mailto");
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].scheme(), "mailto");
    EXPECT_FALSE(catcher.urls[0].hasQuery()) << "directory text cannot add parameters to the mail";
    EXPECT_EQ(catcher.urls[0].path(), "ann,eve@example.test?cc=eve@example.test&body=x");
    EXPECT_EQ(catcher.urls[0].toEncoded(), "mailto:ann%2Ceve@example.test%3Fcc%3Deve@example.test%26body%3Dx")
        << "nor a second recipient";
}

TEST_F(FrameworkViews, TheDeleteKeyGoesToTheTool)
{
    Make();
    Model().Table()->AddRow({"time-a", ""});
    page->ResultList()->SelectRow(0);
    QTest::keyClick(page->ResultList(), Qt::Key_Delete);
    EXPECT_EQ(Model().deleted, std::vector<int>{0});
}

TEST_F(FrameworkViews, EachViewShowsAloneWithTheToolsCaptions)
{
    Make();
    auto* button = Find<QPushButton>("viewToggle");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "&List View");
    page->ToggleView();
    EXPECT_EQ(button->text(), "&Report View");
    EXPECT_TRUE(page->ResultList()->isVisibleTo(page.get()));
    Model().ShowView(ShownView::Tree);
    EXPECT_TRUE(page->TreeView()->isVisibleTo(page.get()));
    EXPECT_FALSE(page->ResultList()->isVisibleTo(page.get()));
    EXPECT_EQ(page->OutputControl(), page->TreeView());
    page->TreeView()->setCurrentItem(page->TreeView()->ItemOf(2));
    QTest::keyClick(page->TreeView(), Qt::Key_Return);
    EXPECT_EQ(Model().chosenNodes, std::vector<int>{2});
    AppendOutput(Model().SecondOutputWindow(), "done\r\n");
    Model().ShowView(ShownView::SecondPane);
    EXPECT_EQ(page->OutputControl(), page->SecondOutput());
    page->SecondOutput()->Sync();
    EXPECT_EQ(page->SecondOutput()->toPlainText(), "done\n");
}

TEST_F(FrameworkViews, TwoStatusLines)
{
    Make();
    SetWindowText(Model().StatusWindow(0), "Searching...");
    SetWindowText(Model().StatusWindow(1), "3 entries");
    EXPECT_EQ(page->StatusLine(0)->text(), "Searching...");
    EXPECT_EQ(page->StatusLine(1)->text(), "3 entries");
}

TEST_F(FrameworkViews, RowsFromFiftyThreadsReachTheTableOnTheWindowThread)
{
    Make();
    const WindowHandle window = Model().PageWindow();
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 50; ++i)
        threads.emplace_back([&, i] {
            SendPageMessage(window, WM_TOOL_RESULT, WPARAM(i));
            ++done;
        });
    for (int spins = 0; done < 50 && spins < 5000; ++spins)
        QTest::qWait(1);
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(Model().Table()->RowCount(), 50);
    EXPECT_EQ(page->ResultList()->RowCount(), 50);
    EXPECT_EQ(Model().rowsOffWindowThread, 0);
}

TEST(QtTimers, TickOnTheWindowLoopUntilStopped)
{
    QtTimers timers;
    int ticks = 0;
    const int id = timers.Start(5, [&] { ++ticks; });
    for (int spins = 0; ticks < 3 && spins < 400; ++spins)
        QTest::qWait(5);
    EXPECT_GE(ticks, 3);
    timers.Stop(id);
    const int stoppedAt = ticks;
    QTest::qWait(30);
    EXPECT_EQ(ticks, stoppedAt);
}

TEST_F(FrameworkViews, TheFormOfFieldsShowsWhatTheToolSets)
{
    class FormModel final : public ToolModel {
    public:
        explicit FormModel(AppContext& app) : ToolModel(app, {"Form", 0, 0, "Form"})
        {
            FieldForm& f = EnableFields();
            f.AddField("address", "&Address:");
            f.AddList("aliases", "A&liases");
        }
        FieldForm& Form() { return *Fields(); }

    protected:
        bool StartJob() override { return false; }
    };
    auto owned = std::make_unique<FormModel>(app);
    FormModel& model = *owned;
    CToolPage formPage(std::move(owned));
    formPage.EnsureInitialised();
    EXPECT_EQ(model.Shown(), ShownView::Fields) << "the form comes first";
    EXPECT_EQ(formPage.OutputControl(), formPage.FieldsView());
    model.Form().SetField("address", "198.51.100.7");
    model.Form().AddListItem("aliases", "www.example.test");
    EXPECT_EQ(formPage.findChild<QLineEdit*>("address")->text(), "198.51.100.7");
    EXPECT_EQ(formPage.findChild<QListWidget*>("aliases")->count(), 1);
    formPage.ToggleView();
    EXPECT_EQ(model.Shown(), ShownView::Report);
}

} // namespace
} // namespace corvane

#include "FrameworkViewsTest.moc"
