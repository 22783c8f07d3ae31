// Fuzz target: a name file loaded into the tree. Besides not crashing, every
// node's identifier must be its parent's plus its own number, and the first
// selection must be a node of the tree.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include "MibTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using corvane::MibTree;
    const MibTree tree = corvane::LoadMib(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int id = 1; id < tree.Count(); ++id) {
        const int parent = tree.At(id).parent;
        if (parent < 0 || parent >= id)
            __builtin_trap();
        const std::string own = std::to_string(tree.At(id).value);
        const std::string expected = parent == MibTree::kRoot ? own : tree.Identifier(parent) + "." + own;
        if (tree.Identifier(id) != expected)
            __builtin_trap();
    }
    const int selected = corvane::InitialMibSelection(tree);
    if (selected <= MibTree::kRoot || selected >= tree.Count())
        __builtin_trap();
    return 0;
}
