#pragma once
// The tree of object names read from "mib.txt": each node has a label and
// its own number; a node's identifier is its ancestors' numbers and its own,
// joined by ".". Children are kept sorted by label. The tree always starts
// with "iso" (1) at the top and "org" (3) under it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class MibTree final {
public:
    struct Node {
        std::string label;
        uint32_t value = 0;
        int parent = -1;
        std::vector<int> children;   // sorted by label, ignoring case
    };
    static constexpr int kRoot = 0;   // invisible; holds "iso" and other top-level nodes

    MibTree();
    const Node& At(int id) const { return m_nodes[size_t(id)]; }
    int Count() const { return int(m_nodes.size()); }
    int Iso() const { return m_iso; }
    // Adds a node under `parent` in label order; returns its id.
    int AddChild(int parent, std::string label, uint32_t value);
    // The child of `parent` whose number is `value` (the first in label
    // order), or -1.
    int FindChild(int parent, uint32_t value) const;
    // "1.3.6.1": the node's number, each ancestor's before it with ".".
    std::string Identifier(int id) const;

private:
    std::vector<Node> m_nodes;
    int m_iso = -1;
};

// One line of the file: "name,dotted number". Comment lines ("#", ";"),
// lines without ",", the "iso," and "org,1.3" lines and top-level numbers 0
// and 1 are skipped; missing parents are created labelled with their number.
void AddMibLine(MibTree& tree, std::string_view line);

// Every line of a file's text (lines of more than 249 characters are taken
// in pieces of 249).
MibTree LoadMib(std::string_view text);

// The node shown selected after loading: from "iso", expand the node and
// move to the next visible node, 8 times.
int InitialMibSelection(const MibTree& tree);

// The folder the running program was started from (without a final "/").
std::string ProgramDirectory();
// "mib.txt" beside the program.
std::string DefaultMibPath();
// The file's text; nothing when it cannot be opened. Files larger than a
// few megabytes are refused as not a name file.
std::optional<std::string> ReadMibFile(const std::string& path);

} // namespace corvane
