#include "ResolvConf.h"

#include "TextLines.h"

namespace corvane {
namespace {

bool IsComment(std::string_view word) { return word.front() == '#' || word.front() == ';'; }

void AppendServer(std::string& list, std::string_view server)
{
    const size_t needed = server.size() + (list.empty() ? 0 : 1);
    if (list.size() + needed > kConfigValueLimit)
        return;
    if (!list.empty())
        list += ' ';
    list += server;
}

} // namespace

ResolverConfig ParseResolvConf(std::string_view text)
{
    ResolverConfig config;
    std::string domain;
    std::string firstSearch;
    for (std::string_view line : SplitLines(text)) {
        const std::vector<std::string_view> words = SplitWords(line);
        if (words.size() < 2 || IsComment(words[0]) || IsComment(words[1]))
            continue;
        // The resolver lets a later line override an earlier one.
        if (words[0] == "domain")
            domain = words[1].substr(0, kConfigValueLimit);
        else if (words[0] == "search")
            firstSearch = words[1].substr(0, kConfigValueLimit);
        else if (words[0] == "nameserver")
            AppendServer(config.nameServers, words[1]);
    }
    config.domain = domain.empty() ? firstSearch : domain;
    return config;
}

} // namespace corvane
