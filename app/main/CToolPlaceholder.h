#pragma once
// A tool page whose tool is not built yet: the common controls and a note.
#include "shell/CToolPage.h"

namespace corvane {

class CToolPlaceholder final : public CToolPage {
    Q_OBJECT
public:
    CToolPlaceholder(AppContext& app, const QString& caption, unsigned descriptionId, int helpContext);

protected:
    void InitPage() override;
    bool StartJob() override;
};

} // namespace corvane
