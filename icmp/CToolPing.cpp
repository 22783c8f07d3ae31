#include "CToolPing.h"

#include <QGridLayout>
#include "gfx/CPingGfx.h"

namespace corvane {

CToolPing::CToolPing(AppContext& app, QWidget* parent) : CToolPage(std::make_unique<PingModel>(app), parent)
{
    m_graph = new CPingGfx(this);
    m_graph->setObjectName("pingGraph");
    OptionsLayout()->addWidget(m_graph, 0, 0, 2, 1);
    // Each option takes a label and a control: the graph holds grid columns 0 and 1.
    AddOptionControl("count", 0, 1);
    AddOptionControl("delay", 0, 2);
    AddOptionControl("size", 1, 1);
    AddOptionControl("timeout", 1, 2);
    OptionsLayout()->addWidget(ViewButton(), 0, 7);
}

void CToolPing::OptionChanged(const std::string& name)
{
    CToolPage::OptionChanged(name);
    if (name == ToolModel::kHostOption)
        m_graph->Reset();
}

void CToolPing::OnToolEvent(int event, long long a, long long)
{
    switch (event) {
    case PingModel::kGraphReset: m_graph->Reset(); break;
    case PingModel::kGraphProbe: m_graph->BeginProbe(static_cast<unsigned>(a)); break;
    case PingModel::kGraphResult: m_graph->EndProbe(a != 0); break;
    case PingModel::kGraphFinish: m_graph->Finish(a != 0); break;
    default: break;
    }
}

} // namespace corvane
