#include "CommandArgs.h"

#include <strings.h>

namespace corvane {
namespace {

bool TakesValue(const std::string& a) { return a == "--page" || a == "--field"; }

// Adds one option with its value; false with cmd.error set when it is wrong.
bool TakeOption(CommandArgs& cmd, const std::string& option, const std::string& value)
{
    if (option == "--page") {
        cmd.page = value;
        return true;
    }
    const auto eq = value.find('=');
    if (eq == std::string::npos || eq == 0) {
        cmd.error = "--field takes LABEL=VALUE";
        return false;
    }
    cmd.fields.emplace_back(value.substr(0, eq), value.substr(eq + 1));
    return true;
}

} // namespace

CommandArgs ParseCommandArgs(const std::vector<std::string>& args)
{
    CommandArgs cmd;
    // "-settime" followed by a blank, any case: "-settimeX" is no clock mode.
    if (!args.empty() && strcasecmp(args[0].c_str(), "-settime") == 0) {
        cmd.setTime = true;
        cmd.setTimeArgs.assign(args.begin() + 1, args.end());
        return cmd;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--print") {
            cmd.print = true;
        } else if (a == "--help" || a == "-h") {
            cmd.help = true;
        } else if (a == "--version") {
            cmd.version = true;
        } else if (TakesValue(a)) {
            if (i + 1 >= args.size()) {
                cmd.error = a + " needs a value";
                return cmd;
            }
            if (!TakeOption(cmd, a, args[++i]))
                return cmd;
        } else if (!a.empty() && a[0] == '-') {
            cmd.error = "unknown option " + a;
            return cmd;
        } else if (cmd.host.empty()) {
            cmd.host = a;
        } else if (cmd.value.empty()) {
            cmd.value = a;
        } else {
            cmd.error = "more than a host and one value given";
            return cmd;
        }
    }
    return cmd;
}

} // namespace corvane
