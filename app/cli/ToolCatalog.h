#pragma once
// The fifteen tools in tab order, with the "Applets" bit that leaves each out
// and the model that runs each one.
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "model/AppContext.h"
#include "model/ToolModel.h"

namespace corvane {

struct ToolEntry {
    std::string caption;   // tab text, also the --page name
    int appletBit;         // -1: always present
    std::function<std::unique_ptr<ToolModel>(AppContext&)> create;
};

const std::vector<ToolEntry>& ToolCatalog();
// Indices into ToolCatalog of the tools the mask leaves in, in tab order.
std::vector<int> ToolsForMask(unsigned appletMask);
// The index into ToolCatalog of the present tool named `name` (any case), or -1.
int FindTool(const std::string& name, unsigned appletMask);

} // namespace corvane
