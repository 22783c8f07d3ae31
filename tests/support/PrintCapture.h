#pragma once
// A tool model run as `corvane --print` runs it, its standard output captured.
#include <string>
#include "CommandArgs.h"
#include "LoopDispatcher.h"
#include "model/ToolModel.h"

namespace corvane::test {

struct PrintedRun {
    int status = -1;
    std::string out;
};

PrintedRun RunPrintedCaptured(ToolModel& model, const CommandArgs& cmd, LoopDispatcher& loop);

} // namespace corvane::test
