#include "CToolHtml.h"

namespace corvane {

CToolHtml::CToolHtml(AppContext& app, QWidget* parent) : CToolPage(std::make_unique<HtmlModel>(app), parent)
{
    AddOptionControl(HtmlModel::kDisplayOption, 0, 0);
}

} // namespace corvane
