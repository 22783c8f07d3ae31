#pragma once
// The Finger page: a view over FingerModel.
#include "FingerModel.h"
#include "shell/CToolPage.h"

namespace corvane {

class CToolFinger final : public CToolPage {
    Q_OBJECT
public:
    explicit CToolFinger(AppContext& app, QWidget* parent = nullptr);
};

} // namespace corvane
