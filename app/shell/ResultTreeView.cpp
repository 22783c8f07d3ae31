#include "ResultTreeView.h"

#include <QKeyEvent>

namespace corvane {

ResultTreeView::ResultTreeView(ResultTree& tree, Chosen chosen, QWidget* parent)
    : QTreeWidget(parent), m_tree(tree), m_chosen(std::move(chosen))
{
    setObjectName("tree");
    setHeaderHidden(true);
    setColumnCount(1);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { ChooseCurrent(); });
    m_tree.AddListener(this);
    TreeReset();
    for (int id = 1; id < m_tree.NodeCount(); ++id)
        NodeAdded(id);
}

ResultTreeView::~ResultTreeView() { m_tree.RemoveListener(this); }

QTreeWidgetItem* ResultTreeView::ItemOf(int id) const
{
    return id > 0 && id < int(m_items.size()) ? m_items[size_t(id)] : nullptr;
}

void ResultTreeView::TreeReset()
{
    clear();
    m_items.assign(1, invisibleRootItem());
}

void ResultTreeView::NodeAdded(int id)
{
    const ResultTree::Node* node = m_tree.Get(id);
    if (!node || node->parent < 0 || node->parent >= int(m_items.size()))
        return;
    m_items.resize(std::max(m_items.size(), size_t(id) + 1), nullptr);
    auto* item = new QTreeWidgetItem(m_items[size_t(node->parent)], {QString::fromStdString(node->text)});
    item->setData(0, Qt::UserRole, id);
    m_items[size_t(id)] = item;
}

void ResultTreeView::NodeSelected(int id)
{
    if (QTreeWidgetItem* item = ItemOf(id)) {
        setCurrentItem(item);
        scrollToItem(item);
    }
}

void ResultTreeView::ChooseCurrent()
{
    if (QTreeWidgetItem* item = currentItem(); item && m_chosen)
        m_chosen(item->data(0, Qt::UserRole).toInt());
}

void ResultTreeView::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentItem()) {
        ChooseCurrent();
        return;
    }
    QTreeWidget::keyPressEvent(e);
}

} // namespace corvane
