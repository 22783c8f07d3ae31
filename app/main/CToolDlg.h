#pragma once
// The main window: menu, accelerators, the tool sheet and the status bar;
// remembers the active tab and its placement.
#include <QMainWindow>
#include "model/AppContext.h"

namespace corvane {

class CToolSheet;
class CToolPage;

class CToolDlg final : public QMainWindow {
    Q_OBJECT
public:
    explicit CToolDlg(AppContext& app, QWidget* parent = nullptr);

    CToolSheet* Sheet() const { return m_sheet; }
    // Copy, Select All, Print of the active page's output (enabled checks included).
    void Copy();
    void SelectAll();
    void Print();
    bool CanCopy() const;
    bool CanPrint() const;
    void ShowAbout();
    // Esc: asks the active page's running job to stop.
    void StopActivePage();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildMenus();
    void BuildShortcuts();
    void RestorePlacement();
    void SavePlacement();
    void StartActivePage();
    void UpdateEditActions();
    void EnableEditActions();
    void FitToScreen();
    QWidget* PopupOwner() const;

    AppContext& m_app;
    CToolSheet* m_sheet;
    QAction* m_copy = nullptr;
    QAction* m_selectAll = nullptr;
    QAction* m_print = nullptr;
    bool m_enterClosedPopup = false;   // between the press of Enter that closed a drop-down list and its release
};

} // namespace corvane
