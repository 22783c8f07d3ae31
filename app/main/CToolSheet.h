#pragma once
// The tabbed sheet: one page per tool present, and the status text.
#include <QTabWidget>
#include <vector>
#include "shell/AppContext.h"

class QStatusBar;

namespace corvane {

class CToolPage;

class CToolSheet final : public QTabWidget {
    Q_OBJECT
public:
    CToolSheet(AppContext& app, QWidget* parent = nullptr);

    void AddToolPage(CToolPage* page);
    const std::vector<CToolPage*>& Pages() const { return m_pages; }
    CToolPage* ActivePage() const;
    int ActiveIndex() const { return currentIndex(); }
    // Shows tab `index` (beyond the pages present: the first) and activates
    // its page unless `activate` is false (the window activates it when shown).
    void SetActiveIndex(int index, bool activate = true);
    // The page whose caption is `name` (any case), or nullptr.
    CToolPage* FindPage(const QString& name) const;

    void SetStatusBar(QStatusBar* bar) { m_statusBar = bar; }
    void SetStatusText(const QString& text);
    QString StatusText() const { return m_statusText; }

private:
    void OnCurrentChanged(int index);

    std::vector<CToolPage*> m_pages;
    QStatusBar* m_statusBar = nullptr;
    QString m_statusText;
};

} // namespace corvane
