#pragma once
// A page run from the command line without a window: the model alone, its
// output and rows on standard output, its messages on standard error.
#include "CommandArgs.h"
#include "model/AppContext.h"
#include "model/ToolModel.h"

namespace corvane {

class LoopDispatcher;
class StdoutWriter;

// From now on Ctrl+C asks the page's job to stop (a second one ends the
// program); call it first thing, so an early Ctrl+C is not lost either.
void CatchInterrupt();

// Runs the page the arguments name and returns the exit status: 0 when the
// job got its answer, 1 when it failed or could not start, 2 for usage errors.
int RunPrintMode(const CommandArgs& cmd, AppContext& context);
// The same for a model already made: fields and host from `cmd`, its output
// and (list-only pages) its rows to `out`, workers answered through `loop`.
int RunModelPrinted(ToolModel& model, const CommandArgs& cmd, StdoutWriter& out, LoopDispatcher& loop);

} // namespace corvane
