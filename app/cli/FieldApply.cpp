#include "FieldApply.h"

namespace corvane {

std::vector<std::string> FieldLabels(const ToolModel& model)
{
    std::vector<std::string> labels;
    for (const auto& spec : model.Options().Specs()) {
        if (!spec.label.empty() || spec.kind != OptionKind::Radio)
            labels.push_back(PlainLabel(spec.label.empty() ? spec.name : spec.label));
        if (spec.kind == OptionKind::Radio)
            for (const auto& item : spec.choices)
                labels.push_back(PlainLabel(item.text));
    }
    return labels;
}

bool ApplyFields(ToolModel& model, const std::vector<std::pair<std::string, std::string>>& fields,
                 std::string* error)
{
    for (const auto& [label, value] : fields) {
        int radioItem = -1;
        const OptionDeclaration* spec = model.Options().FindByLabel(label, &radioItem);
        if (!spec) {
            *error = "the " + model.Info().caption + " page has no field \"" + label + "\"; its fields are:";
            for (const auto& l : FieldLabels(model))
                *error += "\n  " + l;
            return false;
        }
        if (!model.Options().SetFromText(*spec, value, error, radioItem))
            return false;
    }
    return true;
}

} // namespace corvane
