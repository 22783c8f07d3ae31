#pragma once
// The Scan page: a view over ScanModel.
#include "ScanModel.h"
#include "shell/CToolPage.h"

namespace corvane {

class CToolScan final : public CToolPage {
    Q_OBJECT
public:
    explicit CToolScan(AppContext& app, QWidget* parent = nullptr);
};

} // namespace corvane
