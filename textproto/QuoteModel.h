#pragma once
// The Quote tool: fetches a quotation from a Quote of the Day server; the
// worker's steps show in the status line.
#include "TextToolModel.h"

namespace corvane {

class QuoteModel final : public TextToolModel {
public:
    explicit QuoteModel(AppContext& app);

protected:
    void InitModel() override;
    bool StartJob() override;
};

} // namespace corvane
