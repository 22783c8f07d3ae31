#include "CTPsnmp.h"

#include <QFontMetrics>
#include <QGridLayout>
#include "shell/OutputPane.h"
#include "shell/ResultTreeView.h"

namespace corvane {
namespace {

constexpr int kTabStopChars = 16;   // a walk's columns: 64 dialog units, 4 per average character

} // namespace

CTPsnmp::CTPsnmp(AppContext& app, QWidget* parent) : CToolPage(std::make_unique<SnmpModel>(app), parent)
{
    AddOptionControl(SnmpModel::kCommunity, 0, 0);
    AddOptionControl(SnmpModel::kWhat, 1, 0);
    m_treeButton = new QPushButton("...", this);
    m_treeButton->setObjectName("treeToggle");
    m_treeButton->setMaximumWidth(m_treeButton->fontMetrics().horizontalAdvance("....") * 2);
    OptionsLayout()->addWidget(m_treeButton, 1, 2);
    AddOptionControl(SnmpModel::kHow, 2, 0, 2);
    connect(m_treeButton, &QPushButton::clicked, this, [this] { Snmp().ToggleTree(); });
    connect(TreeView(), &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            Snmp().OnMibNodeSelected(item->data(0, Qt::UserRole).toInt());
    });
    Output()->setTabStopDistance(Output()->fontMetrics().averageCharWidth() * kTabStopChars);
}

void CTPsnmp::FormChanged()
{
    CToolPage::FormChanged();
    m_treeButton->setEnabled(Snmp().MibAvailable());
}

void CTPsnmp::OptionChanged(const std::string& name)
{
    CToolPage::OptionChanged(name);
    // Settings are read (and the tree built) once the page is first shown.
    if (Model().IsInitialised())
        m_treeButton->setEnabled(Snmp().MibAvailable());
}

} // namespace corvane
