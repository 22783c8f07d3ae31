#include "PrintCapture.h"

#include <cstdio>
#include "PrintRun.h"
#include "StdoutWriter.h"

namespace corvane::test {

PrintedRun RunPrintedCaptured(ToolModel& model, const CommandArgs& cmd, LoopDispatcher& loop)
{
    PrintedRun run;
    std::FILE* file = std::tmpfile();
    if (!file)
        return run;
    {
        StdoutWriter out(fileno(file));
        run.status = RunModelPrinted(model, cmd, out, loop);
    }
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;)
        run.out += char(c);
    std::fclose(file);
    return run;
}

} // namespace corvane::test
