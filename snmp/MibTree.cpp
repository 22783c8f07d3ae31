#include "MibTree.h"
#include "SnmpRequest.h"
#include "platform/ProgramFolder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <strings.h>
#include <unistd.h>

namespace corvane {
namespace {

constexpr size_t kLinePiece = 249;          // the longest line read at once
constexpr int kInitialSteps = 8;
constexpr std::streamsize kMaxFileBytes = 8 << 20;

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool LabelBefore(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; }

} // namespace

MibTree::MibTree()
{
    m_nodes.push_back(Node{});
    m_iso = AddChild(kRoot, "iso", 1);
    AddChild(m_iso, "org", 3);
}

int MibTree::AddChild(int parent, std::string label, uint32_t value)
{
    const int id = Count();
    m_nodes.push_back(Node{std::move(label), value, parent, {}});
    auto& siblings = m_nodes[size_t(parent)].children;
    // After every sibling with an equal label: a stable order for repeats.
    const auto at = std::upper_bound(siblings.begin(), siblings.end(), id, [this](int a, int b) {
        return LabelBefore(m_nodes[size_t(a)].label, m_nodes[size_t(b)].label);
    });
    siblings.insert(at, id);
    return id;
}

int MibTree::FindChild(int parent, uint32_t value) const
{
    for (int child : m_nodes[size_t(parent)].children)
        if (m_nodes[size_t(child)].value == value)
            return child;
    return -1;
}

std::string MibTree::Identifier(int id) const
{
    std::string text;
    // Bounded: parents always have smaller ids than their children.
    for (int at = id; at > kRoot; at = m_nodes[size_t(at)].parent)
        text = std::to_string(m_nodes[size_t(at)].value) + (text.empty() ? "" : "." + text);
    return text;
}

void AddMibLine(MibTree& tree, std::string_view line)
{
    if (line.empty() || line[0] == '#' || line[0] == ';' || StartsWith(line, "iso,") || StartsWith(line, "org,1.3"))
        return;
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos)
        return;
    const std::string_view name = line.substr(0, comma);
    const std::string_view number = line.substr(comma + 1);
    const size_t lastDot = number.rfind('.');
    if (lastDot == std::string_view::npos) {
        const uint32_t value = LeadingNumber(number);
        if (value > 1)
            tree.AddChild(MibTree::kRoot, std::string(name), value);
        return;
    }
    int at = MibTree::kRoot;
    for (std::string_view path = number.substr(0, lastDot); ;) {
        const size_t dot = path.find('.');
        const uint32_t value = LeadingNumber(path.substr(0, dot));
        const int found = tree.FindChild(at, value);
        at = found >= 0 ? found : tree.AddChild(at, std::to_string(value), value);
        if (dot == std::string_view::npos)
            break;
        path.remove_prefix(dot + 1);
    }
    tree.AddChild(at, std::string(name), LeadingNumber(number.substr(lastDot + 1)));
}

MibTree LoadMib(std::string_view text)
{
    MibTree tree;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        for (; line.size() > kLinePiece; line.remove_prefix(kLinePiece))
            AddMibLine(tree, line.substr(0, kLinePiece));
        AddMibLine(tree, line);
    }
    return tree;
}

int InitialMibSelection(const MibTree& tree)
{
    // With each node expanded as it is reached, the next visible node is
    // its first child, else the next sibling of it or of its nearest ancestor.
    auto nextVisible = [&](int id) {
        if (!tree.At(id).children.empty())
            return tree.At(id).children.front();
        for (int at = id; at != MibTree::kRoot; at = tree.At(at).parent) {
            const auto& siblings = tree.At(tree.At(at).parent).children;
            const auto it = std::find(siblings.begin(), siblings.end(), at);
            if (it + 1 != siblings.end())
                return *(it + 1);
        }
        return -1;
    };
    int at = tree.Iso();
    for (int step = 0; step < kInitialSteps; ++step) {
        const int next = nextVisible(at);
        if (next < 0)
            break;
        at = next;
    }
    return at;
}

std::string DefaultMibPath()
{
    const std::string folder = ProgramFolder();
    return folder.empty() ? std::string() : folder + "/mib.txt";
}

std::optional<std::string> ReadMibFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, size_t(in.gcount()));
        if (std::streamsize(text.size()) > kMaxFileBytes)
            return std::nullopt;
    }
    return text;
}

} // namespace corvane
