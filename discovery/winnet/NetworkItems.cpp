#include "NetworkItems.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace corvane {
namespace {

const std::pair<const char*, unsigned> kKeywordMasks[] = {
    {kAllKeyword, kListAll},      {"domains", kListDomains}, {"networks", kListNetworks},
    {"servers", kListServers},    {"shares", kListShares},
};

bool SameKeyword(const std::string& text, const char* keyword)
{
    const std::string_view k(keyword);
    return std::ranges::equal(text, k, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

const std::vector<std::string>& NetworkItemKeywords()
{
    static const std::vector<std::string> keywords = [] {
        std::vector<std::string> k;
        for (const auto& [keyword, mask] : kKeywordMasks)
            k.emplace_back(keyword);
        return k;
    }();
    return keywords;
}

std::optional<unsigned> NetworkItemMask(const std::string& text)
{
    for (const auto& [keyword, mask] : kKeywordMasks)
        if (SameKeyword(text, keyword))
            return mask;
    return std::nullopt;
}

} // namespace corvane
