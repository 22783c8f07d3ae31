#include "CToolSheet.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QTabBar>
#include <QStatusBar>
#include <QVBoxLayout>
#include "ToolCatalog.h"
#include "main/PageCatalog.h"
#include "shell/CToolPage.h"

namespace corvane {

CToolSheet::CToolSheet(AppContext& app, QWidget* parent) : QTabWidget(parent), m_app(app)
{
    setObjectName("sheet");
    // Captions stay whole; on a narrow (or highly scaled) screen the tab bar scrolls.
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
    const auto& catalog = ToolCatalog();
    for (int index : ToolsForMask(app.appletMask)) {
        auto* holder = new QWidget(this);
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        addTab(holder, QString::fromStdString(catalog[size_t(index)].caption));
        m_tabs.push_back({index, holder});
    }
    connect(this, &QTabWidget::currentChanged, this, &CToolSheet::OnCurrentChanged);
}

QStringList CToolSheet::Captions() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << tabText(i);
    return out;
}

CToolPage* CToolSheet::PageAt(int index)
{
    if (index < 0 || index >= int(m_tabs.size()))
        return nullptr;
    Tab& tab = m_tabs[index];
    if (!tab.page) {
        tab.page = CreatePage(tab.catalogIndex, m_app);
        tab.holder->layout()->addWidget(tab.page);
        tab.page->SetSheet(this);
        connect(tab.page, &CToolPage::statusBarText, this, &CToolSheet::SetStatusText);
    }
    return tab.page;
}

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

int CToolSheet::FindTab(const QString& name) const
{
    for (int i = 0; i < count(); ++i)
        if (tabText(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void CToolSheet::SelectRelative(int step)
{
    if (count() > 0)
        setCurrentIndex(((currentIndex() + step) % count() + count()) % count());
}

void CToolSheet::NotifyClose()
{
    for (Tab& tab : m_tabs)
        if (tab.page)
            tab.page->Model().OnClose();
}

void CToolSheet::SetStatusBar(QStatusBar* bar)
{
    m_statusLabel = new QLabel(m_statusText, bar);
    m_statusLabel->setObjectName("statusText");
    // A long description is cut, never a reason for a wider window.
    m_statusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addPermanentWidget(m_statusLabel, 1);
}

void CToolSheet::SetStatusText(const QString& text)
{
    m_statusText = text;
    if (m_statusLabel)
        m_statusLabel->setText(text);
}

void CToolSheet::OnCurrentChanged(int index)
{
    if (CToolPage* page = PageAt(index))
        page->Activated();
}

} // namespace corvane
