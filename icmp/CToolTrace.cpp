#include "CToolTrace.h"

#include <QGridLayout>
#include "gfx/CTraceGfx.h"

namespace corvane {

CToolTrace::CToolTrace(AppContext& app, QWidget* parent) : CToolPage(std::make_unique<TraceModel>(app), parent)
{
    m_strip = new CTraceGfx(this);
    m_strip->setObjectName("hopStrip");
    OptionsLayout()->addWidget(m_strip, 0, 0, 1, 7);
    AddOptionControl("hopCount", 1, 0);
    AddOptionControl("timeout", 1, 1);
    AddOptionControl("resolve", 1, 2);
    OptionsLayout()->addWidget(ViewButton(), 1, 6);
}

void CToolTrace::OptionChanged(const std::string& name)
{
    CToolPage::OptionChanged(name);
    if (name == ToolModel::kHostOption)
        m_strip->Reset();
}

void CToolTrace::OnToolEvent(int event, long long a, long long)
{
    switch (event) {
    case TraceModel::kStripReset: m_strip->Reset(); break;
    case TraceModel::kHopStarted: m_strip->HopStarted(); break;
    case TraceModel::kHopDone: m_strip->HopDone(a != 0); break;
    case TraceModel::kTraceDone: m_strip->TraceDone(a != 0); break;
    default: break;
    }
}

} // namespace corvane
