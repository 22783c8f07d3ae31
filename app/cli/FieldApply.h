#pragma once
// --field LABEL=VALUE on a tool model, for the command line and the window alike.
#include <string>
#include <utility>
#include <vector>
#include "model/ToolModel.h"

namespace corvane {

// Applies each field in order; false with `error` (naming the valid labels
// when a label is unknown) at the first that does not fit.
bool ApplyFields(ToolModel& model, const std::vector<std::pair<std::string, std::string>>& fields,
                 std::string* error);
// The labels the command line takes for a model's options, as --help lists them.
std::vector<std::string> FieldLabels(const ToolModel& model);

} // namespace corvane
