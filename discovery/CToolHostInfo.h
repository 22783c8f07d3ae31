#pragma once
// The Info page: a view over InfoModel, its form shown first.
#include "InfoModel.h"
#include "shell/CToolPage.h"

namespace corvane {

class CToolHostInfo final : public CToolPage {
    Q_OBJECT
public:
    explicit CToolHostInfo(AppContext& app, QWidget* parent = nullptr);
};

} // namespace corvane
