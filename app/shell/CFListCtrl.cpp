#include "CFListCtrl.h"

#include <algorithm>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QHeaderView>
#include <QMenu>
#include <QUrl>
#include "platform/Messages.h"
#include "shell/MessageBox.h"

namespace corvane {
namespace {

constexpr int kCopyColumns = 15;
constexpr int kRowTextLimit = 1023;

Qt::Alignment ToQt(CFListCtrl::Align a)
{
    switch (a) {
    case CFListCtrl::Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case CFListCtrl::Align::Centre: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

CFListCtrl::CFListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName("list");
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setAllColumnsShowFocus(true);
    setColumnCount(0);
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_mailColumn >= 0)
            MailSelected();
    });
}

int CFListCtrl::AddColumn(int index, const QString& heading, Align align, int width)
{
    QStringList headings;
    for (int c = 0; c < m_columns; ++c)
        headings << headerItem()->text(c);
    index = std::clamp(index, 0, m_columns);
    headings.insert(index, heading);
    ++m_columns;
    setColumnCount(m_columns);
    setHeaderLabels(headings);
    headerItem()->setData(index, Qt::UserRole, int(align));
    headerItem()->setTextAlignment(index, ToQt(align));
    setColumnWidth(index, width);
    return index;
}

int CFListCtrl::AddColumn(int index, unsigned headingId, Align align, int width)
{
    return AddColumn(index, QString::fromStdString(Message(headingId)), align, width);
}

void CFListCtrl::DeleteColumn(int index)
{
    if (index < 0 || index >= m_columns)
        return;
    QStringList headings;
    for (int c = 0; c < m_columns; ++c)
        if (c != index)
            headings << headerItem()->text(c);
    --m_columns;
    setColumnCount(m_columns);
    setHeaderLabels(headings);
}

CFListCtrl::Align CFListCtrl::ColumnAlign(int column) const
{
    return Align(headerItem()->data(column, Qt::UserRole).toInt());
}

int CFListCtrl::AddRow(const QStringList& texts)
{
    auto* item = new QTreeWidgetItem(this);
    for (int c = 0; c < m_columns; ++c) {
        item->setText(c, c < texts.size() ? texts[c] : QString());
        item->setTextAlignment(c, ToQt(ColumnAlign(c)));
    }
    const int row = topLevelItemCount() - 1;
    emit rowAdded(row);
    return row;
}

void CFListCtrl::SetItemText(int row, int column, const QString& text)
{
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setText(column, text);
}

QString CFListCtrl::ItemText(int row, int column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

int CFListCtrl::FirstSelectedRow() const
{
    for (int r = 0; r < topLevelItemCount(); ++r)
        if (topLevelItem(r)->isSelected())
            return r;
    return -1;
}

void CFListCtrl::SelectRow(int row)
{
    clearSelection();
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        item->setSelected(true);
        setCurrentItem(item);
        scrollToItem(item);
    }
}

QString CFListCtrl::RowCopyText(int row) const
{
    QString line;
    for (int c = 0; c < std::min(m_columns, kCopyColumns); ++c) {
        const QString t = ItemText(row, c);
        if (!t.isEmpty())
            line += t + '\t';
    }
    line.truncate(kRowTextLimit - 2);
    return line + "\r\n";
}

QString CFListCtrl::SelectedRowsText() const
{
    QString text;
    for (int r = 0; r < topLevelItemCount(); ++r)
        if (topLevelItem(r)->isSelected())
            text += RowCopyText(r);
    return text;
}

void CFListCtrl::CopySelectionToClipboard() const
{
    QApplication::clipboard()->setText(SelectedRowsText());
}

void CFListCtrl::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu menu(this);
    menu.addAction("Copy to clipboard...", this, [this] { CopySelectionToClipboard(); });
    menu.addAction("Mail to...", this, [this] { MailSelected(); });
    const QPoint at = e->reason() == QContextMenuEvent::Mouse ? e->globalPos() : mapToGlobal(QPoint(5, 5));
    menu.exec(at);
}

void CFListCtrl::MailSelected()
{
    const int row = FirstSelectedRow();
    if (row < 0 || m_mailColumn < 0)
        return;
    // The address is the path of the mailto URL: text from a peer cannot add parameters.
    QUrl url;
    url.setScheme("mailto");
    url.setPath(ItemText(row, m_mailColumn));
    if (!QDesktopServices::openUrl(url))
        ShowMessage(this, QString::fromStdString(Message(121)));
}

} // namespace corvane
