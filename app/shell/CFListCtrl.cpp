#include "CFListCtrl.h"

#include <algorithm>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QUrl>
#include "platform/Messages.h"
#include "shell/MessageBox.h"

namespace corvane {
namespace {

Qt::Alignment ToQt(ColumnAlign a)
{
    switch (a) {
    case ColumnAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case ColumnAlign::Centre: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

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
    header()->setStretchLastSection(true);
    connect(header(), &QHeaderView::sectionResized, this, [this](int column, int, int) {
        if (!m_fitting && column >= 0 && column < int(m_userSized.size()))
            m_userSized[size_t(column)] = true;
    });
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (m_headerClicked)
            m_headerClicked(column);
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this, &CFListCtrl::RowDoubleClicked);
    m_table->AddListener(this);
}

CFListCtrl::~CFListCtrl() { m_table->RemoveListener(this); }

void CFListCtrl::SetTable(ResultTable* table)
{
    m_table->RemoveListener(this);
    m_table = table ? table : m_ownTable.get();
    m_table->AddListener(this);
    TableReset();
}

void CFListCtrl::SetRowMenu(RowMenuItems items, RowMenuChosen chosen)
{
    m_rowMenuItems = std::move(items);
    m_rowMenuChosen = std::move(chosen);
}

void CFListCtrl::SetRowActions(RowAction activated, RowAction deleteKey)
{
    m_activated = std::move(activated);
    m_deleteKey = std::move(deleteKey);
}

// Only a list with a mail column mails on a double-click; the others leave
// the row to their tool.
void CFListCtrl::RowDoubleClicked()
{
    const int row = FirstSelectedRow();
    if (row < 0)
        return;
    if (m_table->MailColumn() >= 0)
        MailSelected();
    else if (m_activated)
        m_activated(row);
}

void CFListCtrl::keyPressEvent(QKeyEvent* e)
{
    const int row = FirstSelectedRow();
    if (e->key() == Qt::Key_Delete && m_deleteKey && row >= 0) {
        m_deleteKey(row);
        return;
    }
    QTreeWidget::keyPressEvent(e);
}

int CFListCtrl::AddColumn(int index, const QString& heading, Align align, int width)
{
    return m_table->InsertColumn(index, heading.toStdString(), align, width);
}

int CFListCtrl::AddColumn(int index, unsigned headingId, Align align, int width)
{
    return m_table->InsertColumn(index, Message(headingId), align, width);
}

int CFListCtrl::AddRow(const QStringList& texts)
{
    std::vector<std::string> row;
    for (const QString& t : texts)
        row.push_back(t.toStdString());
    return m_table->AddRow(std::move(row));
}

CFListCtrl::Align CFListCtrl::AlignOf(int column) const
{
    const auto& columns = m_table->Columns();
    return column >= 0 && column < int(columns.size()) ? columns[size_t(column)].align : Align::Left;
}

QString CFListCtrl::ItemText(int row, int column) const { return Q(m_table->Text(row, column)); }

void CFListCtrl::FillItem(QTreeWidgetItem* item, const TableRow& row) const
{
    for (int c = 0; c < ColumnCount(); ++c) {
        item->setText(c, c < int(row.texts.size()) ? Q(row.texts[size_t(c)]) : QString());
        item->setTextAlignment(c, ToQt(AlignOf(c)));
    }
    item->setIcon(0, row.image >= 0 && row.image < m_images.size() ? m_images[row.image] : QIcon());
}

void CFListCtrl::TableReset()
{
    const auto& columns = m_table->Columns();
    const int selected = FirstSelectedRow();
    clear();
    setColumnCount(int(columns.size()));
    QStringList headings;
    for (const auto& c : columns)
        headings << Q(c.heading);
    setHeaderLabels(headings);
    header()->setSectionsClickable(m_table->HeaderClickable());
    m_userSized.resize(columns.size(), false);
    m_fitting = true;
    for (int c = 0; c < int(columns.size()); ++c) {
        headerItem()->setTextAlignment(c, ToQt(columns[size_t(c)].align));
        setColumnHidden(c, columns[size_t(c)].hidden);
        if (!m_userSized[size_t(c)])
            setColumnWidth(c, columns[size_t(c)].width);
    }
    m_fitting = false;
    QList<QTreeWidgetItem*> items;
    for (int r = 0; r < m_table->RowCount(); ++r) {
        auto* item = new QTreeWidgetItem;
        FillItem(item, m_table->Row(r));
        items << item;
    }
    addTopLevelItems(items);
    FitColumns();
    if (selected >= 0 && selected < RowCount())
        SelectRow(selected);
}

void CFListCtrl::RowInserted(int row)
{
    auto* item = new QTreeWidgetItem;
    FillItem(item, m_table->Row(row));
    insertTopLevelItem(row, item);
    FitColumns();
    emit rowAdded(row);
}

void CFListCtrl::RowChanged(int row)
{
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        FillItem(item, m_table->Row(row));
        FitColumns();
    }
}

void CFListCtrl::RowRemoved(int row) { delete takeTopLevelItem(row); }

// Columns the user has not resized grow to show their whole content.
void CFListCtrl::FitColumns()
{
    m_fitting = true;
    const int last = ColumnCount() - 1;
    for (int c = 0; c < last; ++c) {
        if (isColumnHidden(c) || (c < int(m_userSized.size()) && m_userSized[size_t(c)]))
            continue;
        const int wanted = std::max(sizeHintForColumn(c), header()->sectionSizeHint(c));
        if (wanted > columnWidth(c))
            setColumnWidth(c, wanted);
    }
    m_fitting = false;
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

QString CFListCtrl::RowCopyText(int row) const { return Q(m_table->RowCopyText(row)); }

QString CFListCtrl::SelectedRowsText() const
{
    QString text;
    for (int r = 0; r < topLevelItemCount(); ++r)
        if (topLevelItem(r)->isSelected())
            text += Q(m_table->RowCopyText(r));
    return text.isEmpty() ? text : Q(m_table->HeadingCopyText()) + text;
}

void CFListCtrl::CopySelectionToClipboard() const { QApplication::clipboard()->setText(SelectedRowsText()); }

std::vector<RowMenuItem> CFListCtrl::MenuItemsFor(int row) const
{
    if (m_rowMenuItems)
        return m_rowMenuItems(row);
    std::vector<RowMenuItem> items{{"Copy to clipboard...", kRowMenuCopy}};
    if (m_table->MailColumn() >= 0)
        items.push_back({"Mail to...", kRowMenuMail});
    return items;
}

void CFListCtrl::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu menu(this);
    FillMenu(menu, FirstSelectedRow());
    const QPoint at = e->reason() == QContextMenuEvent::Mouse ? e->globalPos() : mapToGlobal(QPoint(5, 5));
    menu.exec(at);
}

void CFListCtrl::FillMenu(QMenu& menu, int row)
{
    for (const RowMenuItem& item : MenuItemsFor(row)) {
        if (item.separator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(Q(item.text));
        action->setObjectName(Q("menu" + std::to_string(item.id)));
        // Greyed items cannot be chosen; disabled ones look normal and do nothing.
        action->setEnabled(!item.greyed && !(item.id == kRowMenuMail && row < 0));
        if (!item.enabled)
            continue;
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, row, id] {
            if (id == kRowMenuCopy)
                CopySelectionToClipboard();
            else if (id == kRowMenuMail)
                MailSelected();
            else if (m_rowMenuChosen && row >= 0)
                m_rowMenuChosen(row, id);
        });
    }
}

void CFListCtrl::MailSelected()
{
    const int row = FirstSelectedRow();
    if (row < 0 || m_table->MailColumn() < 0)
        return;
    // Every byte of the address but "@" and the unreserved ones is percent-encoded:
    // text from a peer can add no parameter, header or second recipient (",").
    const QByteArray address = QUrl::toPercentEncoding(ItemText(row, m_table->MailColumn()), "@");
    const QUrl url = QUrl::fromEncoded("mailto:" + address, QUrl::StrictMode);
    if (!QDesktopServices::openUrl(url))
        ShowMessage(this, QString::fromStdString(Message(121)));
}

} // namespace corvane
