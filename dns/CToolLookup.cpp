#include "CToolLookup.h"

namespace corvane {

CToolLookup::CToolLookup(AppContext& app, QWidget* parent) : CToolPage(std::make_unique<LookupModel>(app), parent)
{
    AddOptionControl("server", 0, 0);
    AddOptionControl("queryType", 1, 0);
    AddOptionControl("verbose", 1, 1);
}

} // namespace corvane
