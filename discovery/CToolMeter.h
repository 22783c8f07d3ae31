#pragma once
// The Throughput page: a view over MeterModel.
#include "MeterModel.h"
#include "shell/CToolPage.h"

namespace corvane {

class CToolMeter final : public CToolPage {
    Q_OBJECT
public:
    explicit CToolMeter(AppContext& app, QWidget* parent = nullptr);
};

} // namespace corvane
