#pragma once
// The command line as the window takes it: the page it names is shown with
// its fields filled and the host handed over (the page then starts itself).
#include "CommandArgs.h"

namespace corvane {

class CToolDlg;

// Returns -1 to go on as a window, or the exit status when the arguments do
// not fit the window's pages (the reason on standard error).
int ApplyCommandLine(CToolDlg& window, const CommandArgs& cmd);

} // namespace corvane
