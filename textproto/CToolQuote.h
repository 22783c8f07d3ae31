#pragma once
// The Quote page: a view over QuoteModel.
#include "QuoteModel.h"
#include "shell/CToolPage.h"

namespace corvane {

class CToolQuote final : public CToolPage {
    Q_OBJECT
public:
    explicit CToolQuote(AppContext& app, QWidget* parent = nullptr);
};

} // namespace corvane
