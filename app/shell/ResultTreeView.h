#pragma once
// Shows a tool's ResultTree; a double-click or Enter on a node tells the tool.
#include <QTreeWidget>
#include <functional>
#include <vector>
#include "model/ResultTree.h"

namespace corvane {

class ResultTreeView final : public QTreeWidget, private ResultTreeListener {
    Q_OBJECT
public:
    using Chosen = std::function<void(int id)>;
    ResultTreeView(ResultTree& tree, Chosen chosen, QWidget* parent);
    ~ResultTreeView() override;
    QTreeWidgetItem* ItemOf(int id) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void TreeReset() override;
    void NodeAdded(int id) override;
    void NodeSelected(int id) override;
    void ChooseCurrent();

    ResultTree& m_tree;
    Chosen m_chosen;
    std::vector<QTreeWidgetItem*> m_items;   // by node id; [0] the invisible root
};

} // namespace corvane
