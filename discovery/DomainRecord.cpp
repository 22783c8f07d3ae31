#include "DomainRecord.h"

namespace corvane {
namespace {

constexpr size_t kLineMax = 254;

std::string_view Trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// A CR anywhere but before its LF (the pane never has one) is dropped, so a
// field is always one line.
std::string WithoutReturns(std::string_view line)
{
    std::string kept;
    for (char c : line)
        if (c != '\r')
            kept += c;
    return kept;
}

std::vector<std::string> Lines(std::string_view report)
{
    std::vector<std::string> lines;
    while (!report.empty()) {
        const size_t end = report.find('\n');
        const std::string line = WithoutReturns(report.substr(0, end));
        lines.emplace_back(Trimmed(std::string_view(line).substr(0, kLineMax)));
        if (end == std::string_view::npos)
            break;
        report.remove_prefix(end + 1);
    }
    return lines;
}

bool Has(std::string_view line, std::string_view what) { return line.find(what) != std::string_view::npos; }

// The line without its first `head` characters and its last `tail`.
std::string Cut(std::string_view line, size_t head, size_t tail)
{
    if (line.size() <= head + tail)
        return {};
    return std::string(line.substr(head, line.size() - head - tail));
}

std::pair<std::string, std::string> ServerColumns(std::string_view line)
{
    const size_t last = line.rfind('\t');
    if (last == std::string_view::npos)
        return {std::string(line), {}};
    return {std::string(Trimmed(line.substr(last + 1))), std::string(Trimmed(line.substr(0, line.find('\t'))))};
}

} // namespace

DomainRecord ParseDomainRecord(std::string_view report)
{
    DomainRecord r;
    const std::vector<std::string> lines = Lines(report);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (Has(line, "Domain Name:")) {
            r.domainName = Cut(line, 13, 0);
        } else if (Has(line, "Record last updated on")) {
            r.recordUpdated = Cut(line, 23, 1);
        } else if (Has(line, "Record created on")) {
            r.recordCreated = Cut(line, 18, 1);
        } else if (Has(line, "Database last updated on")) {
            r.databaseUpdated = Cut(line, 25, 1);
        } else if (Has(line, "Domain servers in listed order:")) {
            size_t j = i + 1;
            while (j < lines.size() && lines[j].empty())   // the blank line under the heading
                ++j;
            for (; j < lines.size() && !lines[j].empty(); ++j)
                r.servers.push_back(ServerColumns(lines[j]));
            i = j;
        } else if (Has(line, "Contact")) {
            for (size_t j = i; j < i + 3 && j < lines.size(); ++j)
                r.contact.append(lines[j]).append("\r\n");
            r.contact += "\r\n";
            i += 2;
        }
    }
    return r;
}

} // namespace corvane
