#include "ResultTree.h"

#include <algorithm>

namespace corvane {

int ResultTree::AddNode(int parent, const std::string& text, const std::string& data)
{
    if (parent < 0 || parent >= NodeCount())
        return -1;
    const int id = NodeCount();
    m_nodes.push_back({parent, text, data, {}});
    m_nodes[size_t(parent)].children.push_back(id);
    for (auto* l : m_listeners)
        l->NodeAdded(id);
    return id;
}

void ResultTree::Clear()
{
    m_nodes.assign(1, Node{});
    m_selected = -1;
    for (auto* l : m_listeners)
        l->TreeReset();
}

const ResultTree::Node* ResultTree::Get(int id) const
{
    return id >= 0 && id < NodeCount() ? &m_nodes[size_t(id)] : nullptr;
}

void ResultTree::Select(int id)
{
    m_selected = Get(id) ? id : -1;
    for (auto* l : m_listeners)
        l->NodeSelected(m_selected);
}

std::string ResultTree::PathText(int id, const std::string& separator) const
{
    std::vector<const std::string*> parts;
    // Bounded by the node count: parents always have smaller ids.
    for (int at = id; at > kRoot && at < NodeCount(); at = m_nodes[size_t(at)].parent)
        parts.push_back(&m_nodes[size_t(at)].text);
    std::string text;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        text += (text.empty() ? "" : separator) + **it;
    return text;
}

void ResultTree::RemoveListener(ResultTreeListener* l)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), l), m_listeners.end());
}

} // namespace corvane
