#include "DebugTrace.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace corvane {
namespace {

// Read once: the setting is for a whole run, and getenv is not safe against
// a concurrent setenv.
const std::string& TraceSetting()
{
    static const std::string setting = [] {
        const char* v = std::getenv("CORVANE_TRACE");
        return std::string(v ? v : "");
    }();
    return setting;
}

bool ListNames(std::string_view list, std::string_view name)
{
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        if (item == "*" || item == name)
            return true;
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

} // namespace

bool TraceEnabled(std::string_view category) { return ListNames(TraceSetting(), category); }

TraceFn DebugTrace(const char* category)
{
    if (!TraceEnabled(category))
        return {};
    return [category](std::string_view line) {
        // One write per line, so lines of concurrent jobs do not interleave.
        std::string text = std::string("[") + category + "] ";
        text.append(line);
        if (text.empty() || text.back() != '\n')
            text += '\n';
        std::fwrite(text.data(), 1, text.size(), stderr);
    };
}

} // namespace corvane
