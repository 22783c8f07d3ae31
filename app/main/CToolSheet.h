#pragma once
// The tabbed sheet: one tab per tool present, and the status text. A page is
// built the first time its tab is shown or asked for, so starting on one page
// (or running one from the command line) never pays for the other fourteen.
#include <QStringList>
#include <QTabWidget>
#include <vector>
#include "model/AppContext.h"

class QLabel;
class QStatusBar;

namespace corvane {

class CToolPage;

class CToolSheet final : public QTabWidget {
    Q_OBJECT
public:
    CToolSheet(AppContext& app, QWidget* parent = nullptr);

    // The tab captions, in tab order.
    QStringList Captions() const;
    // The page of tab `index`, built on first use (nullptr beyond the tabs).
    CToolPage* PageAt(int index);
    CToolPage* ActivePage() { return PageAt(currentIndex()); }
    int ActiveIndex() const { return currentIndex(); }
    // Shows tab `index` (beyond the pages present: the first) and activates
    // its page unless `activate` is false (the window activates it when shown).
    void SetActiveIndex(int index, bool activate = true);
    // The tab whose caption is `name` (any case), or -1.
    int FindTab(const QString& name) const;
    // Moves `step` tabs on, wrapping at either end.
    void SelectRelative(int step);

    // The window is closing: every tool that was set up stops (and waits as
    // long as it needs to).
    void NotifyClose();

    // The status text goes to a permanent label of `bar`: a menu's hover
    // messages pass over it and leave it as it was.
    void SetStatusBar(QStatusBar* bar);
    void SetStatusText(const QString& text);
    QString StatusText() const { return m_statusText; }

private:
    struct Tab {
        int catalogIndex;
        QWidget* holder;
        CToolPage* page = nullptr;
    };
    void OnCurrentChanged(int index);

    AppContext& m_app;
    std::vector<Tab> m_tabs;
    QLabel* m_statusLabel = nullptr;
    QString m_statusText;
};

} // namespace corvane
