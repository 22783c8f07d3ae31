#include "OptionDeclaration.h"

namespace corvane {

OptionDeclaration NumberOption(std::string name, std::string label, std::string key, long long def, long long min,
                        long long max)
{
    OptionDeclaration s{std::move(name), std::move(label), OptionKind::Number, std::move(key), std::to_string(def)};
    s.min = min;
    s.max = max;
    return s;
}

OptionDeclaration TextOption(std::string name, std::string label, std::string key, std::string def)
{
    return {std::move(name), std::move(label), OptionKind::Text, std::move(key), std::move(def)};
}

OptionDeclaration ChoiceOption(std::string name, std::string label, std::vector<ChoiceItem> items)
{
    OptionDeclaration s{std::move(name), std::move(label), OptionKind::Choice};
    if (!items.empty())
        s.defaultText = items.front().text;
    s.choices = std::move(items);
    return s;
}

OptionDeclaration FlagOption(std::string name, std::string label, std::string key, bool def)
{
    return {std::move(name), std::move(label), OptionKind::Flag, std::move(key), def ? "1" : "0"};
}

OptionDeclaration HistoryOption(std::string name, std::string label, std::string prefix)
{
    OptionDeclaration s{std::move(name), std::move(label), OptionKind::History};
    s.historyPrefix = std::move(prefix);
    return s;
}

OptionDeclaration RadioOption(std::string name, std::string label, std::string key, std::vector<ChoiceItem> items,
                              int defaultCode)
{
    OptionDeclaration s{std::move(name), std::move(label), OptionKind::Radio, std::move(key)};
    for (const auto& item : items)
        if (item.code == defaultCode)
            s.defaultText = item.text;
    s.choices = std::move(items);
    s.store = StoreAs::Code;
    return s;
}

std::string PlainLabel(const std::string& label)
{
    std::string out;
    for (char c : label)
        if (c != '&')
            out += c;
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    out = out.substr(first, out.find_last_not_of(' ') - first + 1);
    if (!out.empty() && out.back() == ':')
        out.pop_back();
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace corvane
