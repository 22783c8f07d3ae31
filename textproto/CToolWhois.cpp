#include "CToolWhois.h"

namespace corvane {

CToolWhois::CToolWhois(AppContext& app, QWidget* parent) : CToolPage(std::make_unique<WhoisModel>(app), parent)
{
    AddOptionControl(WhoisModel::kServerOption, 0, 0);
}

} // namespace corvane
