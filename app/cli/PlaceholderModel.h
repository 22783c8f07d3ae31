#pragma once
// Stands in for a tool that is not built yet: says so, and starts nothing.
#include "model/ToolModel.h"

namespace corvane {

class PlaceholderModel final : public ToolModel {
public:
    PlaceholderModel(AppContext& app, ToolInfo info);
    std::string NotBuiltText() const;

protected:
    void InitModel() override;
    bool StartJob() override;
};

} // namespace corvane
