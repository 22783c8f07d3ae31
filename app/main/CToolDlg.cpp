#include "CToolDlg.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenuBar>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QVBoxLayout>
#include "about/AboutLibrary.h"
#include "ToolCatalog.h"
#include "main/CToolSheet.h"
#include "main/WindowPlacement.h"
#include "platform/Messages.h"
#include "shell/CFListCtrl.h"
#include "shell/CToolPage.h"
#include "shell/HelpWindow.h"
#include "shell/Printing.h"
#include "shell/SharedResources.h"

namespace corvane {
namespace {

constexpr int kAboutTab = 14;
const char* const kSettings = "Settings";

// The control Copy acts on: the focused list, pane or field of the page, else its output.
QWidget* CopyTarget(CToolPage* page)
{
    if (!page)
        return nullptr;
    QWidget* focus = QApplication::focusWidget();
    if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->lineEdit())
        focus = combo->lineEdit();
    if (focus && page->isAncestorOf(focus)
        && (qobject_cast<CFListCtrl*>(focus) || qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QLineEdit*>(focus)))
        return focus;
    return page->OutputControl();
}

} // namespace

CToolDlg::CToolDlg(AppContext& app, QWidget* parent) : QMainWindow(parent), m_app(app)
{
    setObjectName("mainWindow");
    setWindowTitle(QString::fromStdString(Message(506)));
    InitSharedResources();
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
    qApp->installEventFilter(this);
    // Wide enough for every tab caption where the screen allows; the tab bar
    // scrolls when it does not, so the window's minimum is its pages'.
    resize(std::max(760, m_sheet->tabBar()->sizeHint().width() + 40), 600);
    FitToScreen();
    // The saved page is set up when the window is first shown: a command
    // line that runs another page offscreen never pays for it.
    m_sheet->SetActiveIndex(app.profile.GetInt(kSettings, "ActiveTool", kAboutTab), false);
    RestorePlacement();
}

void CToolDlg::BuildMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    m_print = file->addAction("&Print...", QKeySequence("Ctrl+P"), this, &CToolDlg::Print);
    file->addAction("E&xit", QKeySequence("Ctrl+Q"), this, &QWidget::close);
    QMenu* edit = menuBar()->addMenu("&Edit");
    m_copy = edit->addAction("&Copy", QKeySequence("Ctrl+C"), this, &CToolDlg::Copy);
    m_selectAll = edit->addAction("Select &All", QKeySequence("Ctrl+A"), this, &CToolDlg::SelectAll);
    // An open menu shows whether each command can act now; closed, the
    // shortcuts stay live and each command checks for itself when it runs.
    for (QMenu* menu : {file, edit}) {
        connect(menu, &QMenu::aboutToShow, this, &CToolDlg::UpdateEditActions);
        connect(menu, &QMenu::aboutToHide, this, &CToolDlg::EnableEditActions);
    }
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
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &CToolDlg::StopActivePage);
    // Tabs change from any field, the text pane and the list included.
    const std::pair<const char*, int> tabKeys[] = {{"Ctrl+PgDown", 1},    {"Ctrl+Tab", 1},
                                                   {"Ctrl+PgUp", -1},     {"Ctrl+Shift+Tab", -1},
                                                   {"Ctrl+Shift+Backtab", -1}};
    for (const auto& [keys, step] : tabKeys) {
        auto* s = new QShortcut(QKeySequence(keys), this);
        connect(s, &QShortcut::activated, this, [this, step = step] { m_sheet->SelectRelative(step); });
    }
}

void CToolDlg::StopActivePage()
{
    if (CToolPage* page = m_sheet->ActivePage(); page && page->JobRunning())
        page->Model().RequestStop();
}

void CToolDlg::StartActivePage()
{
    // The Enter that closed an open drop-down list only picked its item.
    if (m_enterClosedPopup || QApplication::activePopupWidget())
        return;
    if (CToolPage* page = m_sheet->ActivePage())
        page->StartOrStop();
}

bool CToolDlg::eventFilter(QObject* watched, QEvent* e)
{
    // Follows Enter from its press to its release: when an open drop-down list
    // took the press, the same press must not reach Start however the system
    // delivers it after the list has closed.
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (e->type() == QEvent::KeyRelease && !key->isAutoRepeat())
                m_enterClosedPopup = false;
            else if (e->type() != QEvent::KeyRelease && qobject_cast<QComboBox*>(PopupOwner()))
                m_enterClosedPopup = true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

// The drop-down list whose popup is open, if any.
QWidget* CToolDlg::PopupOwner() const
{
    for (QWidget* w = QApplication::activePopupWidget(); w; w = w->parentWidget())
        if (qobject_cast<QComboBox*>(w))
            return w;
    return nullptr;
}

void CToolDlg::UpdateEditActions()
{
    m_copy->setEnabled(CanCopy());
    m_print->setEnabled(CanPrint());
}

void CToolDlg::EnableEditActions()
{
    m_copy->setEnabled(true);
    m_print->setEnabled(true);
}

bool CToolDlg::CanCopy() const
{
    QWidget* target = CopyTarget(m_sheet->ActivePage());
    if (auto* list = qobject_cast<CFListCtrl*>(target))
        return list->FirstSelectedRow() >= 0;
    if (auto* edit = qobject_cast<QPlainTextEdit*>(target))
        return edit->textCursor().hasSelection();
    if (auto* field = qobject_cast<QLineEdit*>(target))
        return field->hasSelectedText();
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
    if (!CanCopy())
        return;   // the clipboard keeps what it held
    QWidget* target = CopyTarget(m_sheet->ActivePage());
    if (auto* list = qobject_cast<CFListCtrl*>(target))
        list->CopySelectionToClipboard();
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(target))
        edit->copy();
    else if (auto* field = qobject_cast<QLineEdit*>(target))
        field->copy();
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
    QStringList totals{page->StatusLine()->text()};
    if (page->StatusLine(1))
        totals << page->StatusLine(1)->text();
    PrintWithDialog(this, page->OutputControl(), page->PrintTitle(), totals);
}

void CToolDlg::ShowAbout()
{
    if (ShowAboutLibrary(this))
        return;
    // Without the library the About page stands in for the box.
    m_sheet->SetActiveIndex(std::min(kAboutTab, m_sheet->count() - 1));
}

void CToolDlg::FitToScreen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(size().boundedTo(screen->availableGeometry().size()).expandedTo(minimumSizeHint()));
}

void CToolDlg::RestorePlacement()
{
    const StoredPlacement stored = ReadPlacement(m_app.profile);
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->geometry();
    const std::optional<QRect> normal = TrustedNormalRect(stored, screens);
    if (!normal)
        return;
    setGeometry(*normal);
    if (StoredMaximised(stored))
        setWindowState(Qt::WindowMaximized);
}

void CToolDlg::SavePlacement()
{
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    WritePlacement(m_app.profile, normal, isMaximized(), isMinimized());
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
