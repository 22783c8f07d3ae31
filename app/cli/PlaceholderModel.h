#pragma once
// Stands in for a tool that is not built yet: says so, and starts nothing.
// Its page shows the text in its pane; a --print run only on standard error
// (Start fails with it), so a script's output never takes it for a result.
#include "model/ToolModel.h"

namespace corvane {

class PlaceholderModel final : public ToolModel {
public:
    PlaceholderModel(AppContext& app, ToolInfo info);
    std::string NotBuiltText() const;
    // The page's pane says what the tab is.
    void ShowNotBuiltText();

protected:
    bool StartJob() override;
};

} // namespace corvane
