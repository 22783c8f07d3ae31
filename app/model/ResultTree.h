#pragma once
// A tree of labelled nodes a tool builds (SNMP's MIB) and the page shows in
// place of its output. Node 0 is the invisible root.
#include <string>
#include <vector>

namespace corvane {

class ResultTreeListener {
public:
    virtual ~ResultTreeListener() = default;
    virtual void TreeReset() {}
    virtual void NodeAdded(int) {}
    virtual void NodeSelected(int) {}
};

class ResultTree final {
public:
    struct Node {
        int parent = -1;
        std::string text;
        std::string data;           // what the tool keeps with the node (an identifier)
        std::vector<int> children;
    };
    static constexpr int kRoot = 0;

    ResultTree() { Clear(); }
    // Appends a node under `parent`; returns its id (-1 for an unknown parent).
    int AddNode(int parent, const std::string& text, const std::string& data = {});
    void Clear();
    const Node* Get(int id) const;
    int NodeCount() const { return int(m_nodes.size()); }
    // The node the tool wants shown and selected (-1: none).
    void Select(int id);
    int Selected() const { return m_selected; }
    // The texts from the top down to `id`, joined with `separator`.
    std::string PathText(int id, const std::string& separator) const;

    void AddListener(ResultTreeListener* l) { m_listeners.push_back(l); }
    void RemoveListener(ResultTreeListener* l);

private:
    std::vector<Node> m_nodes;
    std::vector<ResultTreeListener*> m_listeners;
    int m_selected = -1;
};

} // namespace corvane
