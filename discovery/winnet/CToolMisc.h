#pragma once
// The WinNet page: a view over WinNetModel.
#include "WinNetModel.h"
#include "shell/CToolPage.h"

namespace corvane {

class CToolMisc final : public CToolPage {
    Q_OBJECT
public:
    explicit CToolMisc(AppContext& app, QWidget* parent = nullptr);
};

} // namespace corvane
