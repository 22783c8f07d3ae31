#pragma once
// The page (view) of each tool of the catalogue.
#include "model/AppContext.h"

namespace corvane {

class CToolPage;

// Builds the page of ToolCatalog()[index].
CToolPage* CreatePage(int index, AppContext& app);

} // namespace corvane
