#include "CToolMisc.h"

namespace corvane {

CToolMisc::CToolMisc(AppContext& app, QWidget* parent) : CToolPage(std::make_unique<WinNetModel>(app), parent)
{
    AddOptionControl(kNetworkItemsOption, 0, 0);
}

} // namespace corvane
