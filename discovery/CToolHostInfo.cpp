#include "CToolHostInfo.h"

#include <QGridLayout>

namespace corvane {

CToolHostInfo::CToolHostInfo(AppContext& app, QWidget* parent)
    : CToolPage(std::make_unique<InfoModel>(app), parent)
{
    OptionsLayout()->addWidget(ViewButton(), 0, 0, Qt::AlignRight);
}

} // namespace corvane
