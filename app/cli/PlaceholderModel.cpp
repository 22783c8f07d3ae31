#include "PlaceholderModel.h"

#include "platform/Output.h"

namespace corvane {

PlaceholderModel::PlaceholderModel(AppContext& app, ToolInfo info) : ToolModel(app, std::move(info)) {}

std::string PlaceholderModel::NotBuiltText() const
{
    return "The " + Info().caption + " tool is not built yet: this page will run it in a coming version.";
}

void PlaceholderModel::ShowNotBuiltText() { AppendLine(OutputWindow(), NotBuiltText()); }

bool PlaceholderModel::StartJob()
{
    SetStatusText(NotBuiltText());
    SetOutcome(JobOutcome::Failed);
    return false;
}

} // namespace corvane
