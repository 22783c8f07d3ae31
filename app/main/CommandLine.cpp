#include "main/CommandLine.h"

#include <cstdio>
#include "FieldApply.h"
#include "main/CToolDlg.h"
#include "main/CToolSheet.h"
#include "shell/CToolPage.h"

namespace corvane {
namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "corvane: %s\n", message.c_str());
    return kExitUsage;
}

} // namespace

int ApplyCommandLine(CToolDlg& window, const CommandArgs& cmd)
{
    if (cmd.page.empty() && cmd.fields.empty() && cmd.host.empty() && cmd.value.empty())
        return -1;
    CToolSheet* sheet = window.Sheet();
    const int tab = cmd.page.empty() ? sheet->ActiveIndex() : sheet->FindTab(QString::fromStdString(cmd.page));
    if (tab < 0)
        return Fail("no page \"" + cmd.page + "\" (unknown, or left out by \"Applets\")");
    CToolPage* page = sheet->PageAt(tab);
    page->EnsureInitialised();
    std::string error;
    if (!ApplyFields(page->Model(), cmd.fields, &error))
        return Fail(error);
    if (!cmd.value.empty()) {
        if (page->Model().PresetValueName().empty())
            return Fail("the " + page->Model().Info().caption + " page takes a host but no second value");
        page->Model().SetPresetValue(cmd.value);
    }
    if (!cmd.host.empty())
        page->SetPresetHost(QString::fromStdString(cmd.host));
    sheet->SetActiveIndex(tab);
    return -1;
}

} // namespace corvane
