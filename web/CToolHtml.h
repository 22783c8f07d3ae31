#pragma once
// The HTML page: a view over HtmlModel.
#include "HtmlModel.h"
#include "shell/CToolPage.h"

namespace corvane {

class CToolHtml final : public CToolPage {
    Q_OBJECT
public:
    explicit CToolHtml(AppContext& app, QWidget* parent = nullptr);
};

} // namespace corvane
