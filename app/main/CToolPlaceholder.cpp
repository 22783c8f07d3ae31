#include "CToolPlaceholder.h"

namespace corvane {

CToolPlaceholder::CToolPlaceholder(std::unique_ptr<ToolModel> model, QWidget* parent)
    : CToolPage(std::move(model), parent)
{
    RunStateChanged();
}

void CToolPlaceholder::RunStateChanged()
{
    CToolPage::RunStateChanged();
    StartButton()->setEnabled(false);
    if (auto* clear = findChild<QWidget*>("clear"))
        clear->setEnabled(false);
}

} // namespace corvane
