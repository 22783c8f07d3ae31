#include "CToolDlg.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QVBoxLayout>
#include "about/AboutLibrary.h"
#include "main/CToolSheet.h"
#include "platform/Messages.h"
#include "shell/CFListCtrl.h"
#include "shell/CToolPage.h"
#include "shell/HelpWindow.h"
#include "shell/Printing.h"

namespace corvane {
namespace {

constexpr int kAboutTab = 14;
const char* const kSettings = "Settings";

// The control Copy acts on: the focused list or edit of the page, else its output.
QWidget* CopyTarget(CToolPage* page)
{
    if (!page)
        return nullptr;
    QWidget* focus = QApplication::focusWidget();
    if (focus && page->isAncestorOf(focus)
        && (qobject_cast<CFListCtrl*>(focus) || qobject_cast<QPlainTextEdit*>(focus)))
        return focus;
    return page->OutputControl();
}

} // namespace

CToolDlg::CToolDlg(AppContext& app, QWidget* parent) : QMainWindow(parent), m_app(app)
{
    setObjectName("mainWindow");
    setWindowTitle(QString::fromStdString(Message(506)));
    setWindowIcon(QIcon(":/images/corvane.png"));
    statusBar()->setObjectName("statusBar");
    auto* central = new QWidget(this);
    m_sheet = new CToolSheet(app, central);
    m_sheet->SetStatusBar(statusBar());
    // Exit sits under the sheet, where a property sheet keeps its buttons.
    auto* exit = new QPushButton(QString::fromStdString(Message(117)), central);
    exit->setObjectName("exit");
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(m_sheet, 1);
    layout->addLayout(buttons);
    setCentralWidget(central);
    BuildMenus();
    BuildShortcuts();
    // Wide enough for every tab caption, as the sheet was sized to its pages.
    const int width = std::max(760, m_sheet->tabBar()->sizeHint().width() + 40);
    resize(width, 600);
    setMinimumSize(width, 460);
    // The saved page is set up when the window is first shown: a command
    // line that runs another page offscreen never pays for it.
    m_sheet->SetActiveIndex(app.profile.GetInt(kSettings, "ActiveTool", kAboutTab), false);
    RestorePlacement();
}

void CToolDlg::BuildMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    m_print = file->addAction("&Print...", QKeySequence("Ctrl+P"), this, &CToolDlg::Print);
    file->addAction("E&xit", this, &QWidget::close);
    QMenu* edit = menuBar()->addMenu("&Edit");
    m_copy = edit->addAction("&Copy", QKeySequence("Ctrl+C"), this, &CToolDlg::Copy);
    m_selectAll = edit->addAction("Select &All", QKeySequence("Ctrl+A"), this, &CToolDlg::SelectAll);
    connect(edit, &QMenu::aboutToShow, this, &CToolDlg::UpdateEditActions);
    connect(file, &QMenu::aboutToShow, this, &CToolDlg::UpdateEditActions);
    QMenu* help = menuBar()->addMenu("&Help");
    help->addAction("C&ontents", this, [this] { ShowHelpContents(this); });
    help->addSeparator();
    help->addAction("&About Corvane...", this, &CToolDlg::ShowAbout);
}

void CToolDlg::BuildShortcuts()
{
    // Enter anywhere on a page is its Start/Stop, as the default button of a dialog.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* s = new QShortcut(QKeySequence(key), this);
        connect(s, &QShortcut::activated, this, &CToolDlg::StartActivePage);
    }
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { ShowHelpContents(this); });
}

void CToolDlg::StartActivePage()
{
    if (CToolPage* page = m_sheet->ActivePage())
        page->StartOrStop();
}

void CToolDlg::UpdateEditActions()
{
    m_copy->setEnabled(CanCopy());
    m_print->setEnabled(CanPrint());
}

bool CToolDlg::CanCopy() const
{
    QWidget* target = CopyTarget(m_sheet->ActivePage());
    if (auto* list = qobject_cast<CFListCtrl*>(target))
        return list->FirstSelectedRow() >= 0;
    if (auto* edit = qobject_cast<QPlainTextEdit*>(target))
        return edit->textCursor().hasSelection();
    return false;
}

bool CToolDlg::CanPrint() const
{
    CToolPage* page = m_sheet->ActivePage();
    QWidget* target = page ? page->OutputControl() : nullptr;
    if (auto* list = qobject_cast<CFListCtrl*>(target))
        return list->RowCount() > 0;
    if (auto* edit = qobject_cast<QPlainTextEdit*>(target))
        return !edit->document()->isEmpty();
    return false;
}

void CToolDlg::Copy()
{
    QWidget* target = CopyTarget(m_sheet->ActivePage());
    if (auto* list = qobject_cast<CFListCtrl*>(target))
        list->CopySelectionToClipboard();
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(target))
        edit->copy();
}

void CToolDlg::SelectAll()
{
    CToolPage* page = m_sheet->ActivePage();
    QWidget* target = page ? page->OutputControl() : nullptr;
    if (auto* list = qobject_cast<CFListCtrl*>(target)) {
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        list->selectAll();
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(target)) {
        edit->setFocus();
        edit->selectAll();
    }
}

void CToolDlg::Print()
{
    if (!CanPrint())
        return;
    CToolPage* page = m_sheet->ActivePage();
    PrintWithDialog(this, page->OutputControl(), page->PrintTitle());
}

void CToolDlg::ShowAbout()
{
    if (ShowAboutLibrary(this))
        return;
    // Without the library the About page stands in for the box.
    m_sheet->SetActiveIndex(std::min(kAboutTab, m_sheet->count() - 1));
}

void CToolDlg::RestorePlacement()
{
    Profile& p = m_app.profile;
    const QRect normal(QPoint(p.GetInt(kSettings, "wp.left", 0), p.GetInt(kSettings, "wp.top", 0)),
                       QPoint(p.GetInt(kSettings, "wp.right", 0) - 1, p.GetInt(kSettings, "wp.bottom", 0) - 1));
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || normal.width() <= 0 || normal.height() <= 0)
        return;
    const QRect screenRect(QPoint(0, 0), screen->size());
    if (!normal.intersects(screenRect))
        return;
    setGeometry(normal);
    const int showCmd = p.GetInt(kSettings, "wp.showCmd", 0);
    if (showCmd == 3)
        setWindowState(Qt::WindowMaximized);
}

void CToolDlg::SavePlacement()
{
    Profile& p = m_app.profile;
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    p.WriteInt(kSettings, "wp.showCmd", isMaximized() ? 3 : isMinimized() ? 2 : 1);
    p.WriteInt(kSettings, "wp.flags", 0);
    p.WriteInt(kSettings, "wp.ptMinPosition.x", -1);
    p.WriteInt(kSettings, "wp.ptMinPosition.y", -1);
    p.WriteInt(kSettings, "wp.ptMaxPosition.x", -1);
    p.WriteInt(kSettings, "wp.ptMaxPosition.y", -1);
    p.WriteInt(kSettings, "wp.left", normal.left());
    p.WriteInt(kSettings, "wp.top", normal.top());
    p.WriteInt(kSettings, "wp.right", normal.right() + 1);
    p.WriteInt(kSettings, "wp.bottom", normal.bottom() + 1);
}

void CToolDlg::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (CToolPage* page = m_sheet->ActivePage(); page && !page->IsInitialised())
        page->Activated();
}

void CToolDlg::closeEvent(QCloseEvent* e)
{
    m_app.profile.WriteInt(kSettings, "ActiveTool", m_sheet->ActiveIndex());
    SavePlacement();
    m_sheet->NotifyClose();
    e->accept();
}

} // namespace corvane
