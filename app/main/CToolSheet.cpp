#include "CToolSheet.h"

#include <QSignalBlocker>
#include <QStatusBar>
#include "main/PageCatalog.h"
#include "shell/CToolPage.h"

namespace corvane {

CToolSheet::CToolSheet(AppContext& app, QWidget* parent) : QTabWidget(parent)
{
    setObjectName("sheet");
    setUsesScrollButtons(false);

    const auto& catalog = PageCatalog();
    for (int index : PagesForMask(app.appletMask))
        AddToolPage(catalog[index].create(app));
    connect(this, &QTabWidget::currentChanged, this, &CToolSheet::OnCurrentChanged);
}

void CToolSheet::AddToolPage(CToolPage* page)
{
    addTab(page, page->Caption());
    page->SetSheet(this);
    connect(page, &CToolPage::statusBarText, this, &CToolSheet::SetStatusText);
    m_pages.push_back(page);
}

CToolPage* CToolSheet::ActivePage() const { return qobject_cast<CToolPage*>(currentWidget()); }

void CToolSheet::SetActiveIndex(int index, bool activate)
{
    if (index < 0 || index >= count())
        index = 0;
    if (!activate) {
        QSignalBlocker quiet(this);
        setCurrentIndex(index);
        return;
    }
    if (index == currentIndex())
        OnCurrentChanged(index);
    else
        setCurrentIndex(index);
}

CToolPage* CToolSheet::FindPage(const QString& name) const
{
    for (CToolPage* page : m_pages)
        if (page->Caption().compare(name, Qt::CaseInsensitive) == 0)
            return page;
    return nullptr;
}

void CToolSheet::SetStatusText(const QString& text)
{
    m_statusText = text;
    if (m_statusBar)
        m_statusBar->showMessage(text);
}

void CToolSheet::OnCurrentChanged(int index)
{
    if (auto* page = qobject_cast<CToolPage*>(widget(index)))
        page->Activated();
}

} // namespace corvane
