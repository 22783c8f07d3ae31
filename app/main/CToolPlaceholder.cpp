#include "CToolPlaceholder.h"

#include "PlaceholderModel.h"

namespace corvane {

CToolPlaceholder::CToolPlaceholder(std::unique_ptr<ToolModel> model, QWidget* parent)
    : CToolPage(std::move(model), parent)
{
    if (auto* placeholder = dynamic_cast<PlaceholderModel*>(&Model()))
        placeholder->ShowNotBuiltText();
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
