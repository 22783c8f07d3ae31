#pragma once
// The Time page: a view over TimeModel, with the status discs of its rows.
#include "TimeModel.h"
#include "shell/CToolPage.h"

namespace corvane {

class CToolTime final : public CToolPage {
    Q_OBJECT
public:
    explicit CToolTime(AppContext& app, QWidget* parent = nullptr);
};

} // namespace corvane
