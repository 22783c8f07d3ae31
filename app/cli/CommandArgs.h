#pragma once
// corvane [--page NAME] [--field LABEL=VALUE]... [--print [--defaults]] [HOST [VALUE]]
//         --help | -h | --version | -settime HOST [OFFSET]
// Parsed once, before anything else starts: the window program receives only
// arguments that passed here, so no toolkit option is ever taken from them.
#include <string>
#include <utility>
#include <vector>

namespace corvane {

struct CommandArgs {
    std::string page;
    std::vector<std::pair<std::string, std::string>> fields;
    bool print = false;
    bool defaults = false;                // --print without the user's saved settings
    bool help = false;
    bool version = false;
    bool setTime = false;                 // "-settime" clock mode
    std::vector<std::string> setTimeArgs; // its host and offset
    std::string host;
    std::string value;                    // a second preset, for pages that take one
    std::string error;                    // non-empty when the arguments themselves are wrong
};

CommandArgs ParseCommandArgs(const std::vector<std::string>& args);   // without the program name

constexpr int kExitAnswered = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// Standard output's reader went away: the status a shell shows for a program
// that SIGPIPE ended.
constexpr int kExitBrokenPipe = 141;

} // namespace corvane
