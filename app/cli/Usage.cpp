#include "Usage.h"

#include "FieldApply.h"
#include "ToolCatalog.h"

namespace corvane {

std::string VersionText() { return "corvane " CORVANE_VERSION "\n"; }

std::string UsageText()
{
    std::string text =
        "usage: corvane [--page NAME] [--field LABEL=VALUE]... [--print [--defaults]] [HOST [VALUE]]\n"
        "       corvane -settime HOST [OFFSET]\n"
        "       corvane --help | --version\n"
        "\n"
        "  --page NAME          show (or run) that page\n"
        "  --field LABEL=VALUE  fill the field labelled LABEL before the start\n"
        "  --print              run the page without a window, writing its results\n"
        "                       to standard output; exit 0 when the job got its\n"
        "                       answer, 1 when it failed or could not start, 2 for\n"
        "                       wrong arguments, 141 when the reader of standard\n"
        "                       output went away (the job is stopped then)\n"
        "  --defaults           with --print: every field not given by --field\n"
        "                       takes its default; without it, such fields take\n"
        "                       the values saved in the window's settings\n"
        "                       (~/.config/Halvorn/Corvane.conf), so the same\n"
        "                       command can run differently for another user\n"
        "  HOST                 the page's host; the page starts itself\n"
        "  VALUE                what to ask HOST for, on pages that take it\n"
        "  -settime HOST        set this computer's clock from HOST's time service\n"
        "                       (TCP 37), OFFSET hundredths of an hour later (+100:\n"
        "                       one hour); needs the right to set the clock\n"
        "\n"
        "pages and their fields:\n";
    MemoryProfile profile;
    AppContext context{profile};
    for (const auto& tool : ToolCatalog()) {
        const auto model = tool.create(context);
        const std::string value = model->PresetValueName();
        text += "  " + tool.caption + (value.empty() ? "" : " (VALUE: " + value + ")") + "\n";
        for (const auto& label : FieldLabels(*model))
            text += "      " + label + "\n";
    }
    return text;
}

} // namespace corvane
