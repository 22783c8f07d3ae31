// The corvane command: runs a page alone for --print, and otherwise hands over
// to the window program beside it. This path loads no GUI library.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include "ClockMode.h"
#include "CommandArgs.h"
#include "PrintRun.h"
#include "platform/ProgramFolder.h"
#include "Usage.h"
#include "model/AppContext.h"
#include "model/ReadOnlyProfile.h"
#include "platform/SystemClock.h"
#include "platform/Worker.h"
#include "settings/QtProfile.h"

namespace {

using namespace corvane;

int UsageError(const std::string& error)
{
    std::fprintf(stderr, "corvane: %s\nTry 'corvane --help' for the pages and their fields.\n", error.c_str());
    return kExitUsage;
}

bool HaveDisplay()
{
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* s = std::getenv(v); s && *s)
            return true;
    return false;
}

int HandToWindow(char** argv)
{
    if (!HaveDisplay()) {
        std::fprintf(stderr, "corvane: a display is needed to show the window "
                             "(set DISPLAY, or run a page with --print)\n");
        return kExitFailed;
    }
    // Never the current folder when this program's own cannot be known:
    // whatever lies there is not ours to run.
    const std::string folder = ProgramFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "corvane: cannot find the folder this program was started from "
                             "(/proc/self/exe cannot be read), so the window program is not started\n");
        return kExitFailed;
    }
    const std::string window = folder + "/corvane-window";
    argv[0] = const_cast<char*>(window.c_str());
    execv(window.c_str(), argv);
    std::perror(("corvane: " + window).c_str());
    return kExitFailed;
}

int RunPrint(const CommandArgs& cmd)
{
    CatchInterrupt();
    // --defaults: each field's default, whatever the user saved in the window.
    std::unique_ptr<Profile> user;
    if (cmd.defaults)
        user = std::make_unique<MemoryProfile>();
    else
        user = std::make_unique<QtProfile>();
    ReadOnlyProfile profile(*user);   // a command-line run leaves the user's settings as they were
    RealClock clock;
    AppContext context{profile};
    context.clock = &clock;
    ApplyMachineSettings(context);
    const int status = RunPrintMode(cmd, context);
    std::fflush(stdout);
    // A worker that would not end in time must not meet the program's teardown.
    if (RunningWorkers() > 0)
        _exit(status);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    const CommandArgs cmd = ParseCommandArgs(std::vector<std::string>(argv + 1, argv + argc));
    if (!cmd.error.empty())
        return UsageError(cmd.error);
    if (cmd.help) {
        std::fputs(UsageText().c_str(), stdout);
        return kExitAnswered;
    }
    if (cmd.version) {
        std::fputs(VersionText().c_str(), stdout);
        return kExitAnswered;
    }
    if (cmd.setTime) {
        RealClock clock;   // only whoever runs the program may give it the right to set the clock
        if (const int status = RunClockMode(cmd.setTimeArgs, clock); status >= 0)
            return status;
    }
    if (cmd.print)
        return RunPrint(cmd);
    return HandToWindow(argv);
}
