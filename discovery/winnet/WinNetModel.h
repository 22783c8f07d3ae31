#pragma once
// The WinNet tool: given a keyword of the "Network Items" box it walks the
// network neighbourhood (NetWalk.h); given any other text it describes the
// server of that name (ServerInfo.h). It has no host box and stores nothing:
// the box offers "all" whenever the page is set up.
#include "TextToolModel.h"

namespace corvane {

constexpr const char* kNetworkItemsOption = "items";

class WinNetModel final : public TextToolModel {
public:
    explicit WinNetModel(AppContext& app);

protected:
    bool StartJob() override;
};

} // namespace corvane
