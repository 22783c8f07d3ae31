#pragma once
// A tool page whose tool is not built yet: the common controls, with Start
// and Clear disabled, and the note its model writes.
#include "shell/CToolPage.h"

namespace corvane {

class CToolPlaceholder final : public CToolPage {
    Q_OBJECT
public:
    CToolPlaceholder(std::unique_ptr<ToolModel> model, QWidget* parent = nullptr);

protected:
    void RunStateChanged() override;
};

} // namespace corvane
