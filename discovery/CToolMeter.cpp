#include "CToolMeter.h"

#include <QGridLayout>

namespace corvane {

CToolMeter::CToolMeter(AppContext& app, QWidget* parent) : CToolPage(std::make_unique<MeterModel>(app), parent)
{
    AddOptionControl("size", 0, 0);
    AddOptionControl("count", 0, 1);
    AddOptionControl("timeout", 1, 0);
    AddOptionControl("delay", 1, 1);
    AddOptionControl("tcp", 0, 2);
    OptionsLayout()->addWidget(ViewButton(), 1, 5);
    static_cast<MeterModel&>(Model()).ShowNote();
}

} // namespace corvane
